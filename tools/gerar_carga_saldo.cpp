// tuvo-gerar-saldo: writes a balance file of the bank for the links of a
// payroll file, optionally with named faults planted.
#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "amostras/GeradorCargaSaldo.h"

using namespace tuvo;

namespace {

void Uso(std::ostream& s) {
  s << "Uso: tuvo-gerar-saldo --payroll TUVO.re [opções]\n\n"
       "  --payroll ARQUIVO     arquivo de folha cujos vínculos o arquivo responde\n"
       "  --identifier N        identificador de 30 dígitos da solicitação respondida\n"
       "  --second-account N    uma segunda conta a cada N vínculos (padrão 5; 0 nenhuma)\n"
       "  --seed N              semente (padrão 1)\n"
       "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
       "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
       "  --output ARQUIVO      arquivo de saída (padrão SALDO.ZU; \"-\" para a saída padrão)\n";
}

template <class T>
T LerNumero(const std::string& v) {
  T n{};
  auto [fim, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || fim != v.data() + v.size()) throw std::runtime_error("Número inválido: " + v);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOpcoesCargaSaldo o;
  std::string folha, saida = "SALDO.ZU";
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
        for (FalhaCargaSaldo f : TGeradorCargaSaldo::TodasFalhas())
          std::cout << TGeradorCargaSaldo::NomeFalha(f) << "\n";
        return 0;
      } else if (a == "--payroll") {
        folha = valor();
      } else if (a == "--identifier") {
        o.identificador = valor();
      } else if (a == "--second-account") {
        o.segundaConta = LerNumero<int>(valor());
      } else if (a == "--seed") {
        o.semente = LerNumero<uint64_t>(valor());
      } else if (a == "--fault") {
        const std::string v = valor();
        auto f = TGeradorCargaSaldo::FalhaPorNome(v);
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
    const TCargaGerada g = TGeradorCargaSaldo::Gerar(TFolhaLida::LerArquivo(folha), o);
    if (!GravarLinhas(g.linhas, saida, crlf)) {
      std::cerr << "Não foi possível gravar " << saida << "\n";
      return 1;
    }
    std::cerr << "Arquivo: " << saida << " (" << g.linhas.size() << " linhas; " << g.empresas << " empregadores, "
              << g.contas << " contas)\n";
    for (const auto& f : g.falhas)
      std::cerr << "Falha " << TGeradorCargaSaldo::NomeFalha(f.falha) << " na linha " << f.linha << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
