// tuvo-gerar-chave: writes an identification-key occurrence file of the bank
// for the links of a payroll file, optionally with named faults planted.
#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "amostras/GeradorChaveIdentificacao.h"

using namespace tuvo;

namespace {

void Uso(std::ostream& s) {
  s << "Uso: tuvo-gerar-chave --payroll TUVO.re [opções]\n\n"
       "  --payroll ARQUIVO     arquivo de folha cujos vínculos o arquivo responde\n"
       "  --identifier TEXTO    identificação do arquivo no cabeçalho (padrão 1)\n"
       "  --state N             situação do responsável: 0, 1 ou 2 (padrão 1)\n"
       "  --seed N              semente (padrão 1)\n"
       "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
       "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
       "  --output ARQUIVO      arquivo de saída (padrão OCORRENCIA.ZU; \"-\" para a saída padrão)\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOpcoesChave o;
  std::string folha, saida = "OCORRENCIA.ZU";
  bool crlf = true;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto valor = [&]() -> std::string {
        if (i + 1 >= args.size()) throw std::runtime_error("Falta o valor de " + a);
        return args[++i];
      };
      if (a == "--help" || a == "-h") {
        Uso(std::cout);
        return 0;
      } else if (a == "--list-faults") {
        for (FalhaChave f : TGeradorChaveIdentificacao::TodasFalhas())
          std::cout << TGeradorChaveIdentificacao::NomeFalha(f) << "\n";
        return 0;
      } else if (a == "--payroll") {
        folha = valor();
      } else if (a == "--identifier") {
        o.identificacao = valor();
      } else if (a == "--state") {
        o.estado = valor();
        if (o.estado != "0" && o.estado != "1" && o.estado != "2") throw std::runtime_error("Situação inválida");
      } else if (a == "--seed") {
        const std::string v = valor();
        auto [fim, ec] = std::from_chars(v.data(), v.data() + v.size(), o.semente);
        if (ec != std::errc() || fim != v.data() + v.size()) throw std::runtime_error("Número inválido: " + v);
      } else if (a == "--fault") {
        const std::string v = valor();
        auto f = TGeradorChaveIdentificacao::FalhaPorNome(v);
        if (!f) throw std::runtime_error("Falha desconhecida: " + v + " (veja --list-faults)");
        o.falhas.push_back(*f);
      } else if (a == "--lf") {
        crlf = false;
      } else if (a == "--output") {
        saida = valor();
      } else {
        throw std::runtime_error("Opção desconhecida: " + a);
      }
    }
    if (folha.empty()) throw std::runtime_error("Falta --payroll");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n\n";
    Uso(std::cerr);
    return 1;
  }

  try {
    const TChaveGerada g = TGeradorChaveIdentificacao::Gerar(TFolhaLida::LerArquivo(folha), o);
    if (!GravarLinhas(g.linhas, saida, crlf)) {
      std::cerr << "Não foi possível gravar " << saida << "\n";
      return 1;
    }
    std::cerr << "Arquivo: " << saida << " (" << g.linhas.size() << " linhas; " << g.empresas << " empregadores, "
              << g.trabalhadores << " trabalhadores)\n";
    for (const auto& f : g.falhas)
      std::cerr << "Falha " << TGeradorChaveIdentificacao::NomeFalha(f.falha) << " na linha " << f.linha << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
