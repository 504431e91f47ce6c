// tuvo-gerar-guias: writes the bank's answer to a rescission file (the closing's
// "GuiaTUVO.ZU", or the envelope "*.ZUT" holding it): the processed-guides file,
// or with --rejected the rejected-resend answer; optionally with named faults.
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorRetornoGuia.h"
#include "envelope/LeitorEnvelope.h"
#include "files/Arquivo.h"

using namespace tuvo;

namespace {

void Uso(std::ostream& s) {
  s << "Uso: tuvo-gerar-guias --rescission ARQUIVO [opções]\n\n"
       "  --rescission ARQUIVO  arquivo rescisório gerado pelo fechamento (GuiaTUVO.ZU ou o envelope .ZUT)\n"
       "  --identifier N        identificador de 30 dígitos do arquivo respondido (padrão: o do arquivo)\n"
       "  --paid DD/MM/AAAA     data de quitação das guias (padrão: a data de recolhimento)\n"
       "  --rejected M,M,...    gera a resposta de reenvio rejeitado com os motivos por guia (0 aceita)\n"
       "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
       "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
       "  --output ARQUIVO      arquivo de saída (padrão PROCESSADO.ZU; \"-\" para a saída padrão)\n";
}

std::vector<std::string> LerRescisorio(const std::string& arquivo) {
  std::ifstream e(arquivo, std::ios::binary);
  if (!e) throw std::runtime_error("Não foi possível ler " + arquivo);
  std::stringstream s;
  s << e.rdbuf();
  std::string conteudo = s.str();
  if (conteudo.rfind("00", 0) != 0) {
    const TLeitorEnvelope envelope = TLeitorEnvelope::LerArquivo(arquivo);
    const std::string* guia = envelope.Conteudo("GuiaTUVO.ZU");
    if (!guia) throw std::runtime_error("O envelope não contém GuiaTUVO.ZU: " + arquivo);
    conteudo = *guia;
  }
  return TArquivo::DividirLinhas(conteudo);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TOpcoesRetornoGuia o;
  std::string rescisorio, saida = "PROCESSADO.ZU";
  std::optional<std::vector<int>> motivos;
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
        for (FalhaRetornoGuia f : TGeradorRetornoGuia::TodasFalhas())
          std::cout << TGeradorRetornoGuia::NomeFalha(f) << "\n";
        return 0;
      } else if (a == "--rescission") {
        rescisorio = valor();
      } else if (a == "--identifier") {
        o.identificador = valor();
      } else if (a == "--paid") {
        const std::string v = valor();
        auto d = datas::LerDDMMAAAA(v);
        if (!d) throw std::runtime_error("Data inválida (DD/MM/AAAA): " + v);
        o.quitacao = *d;
      } else if (a == "--rejected") {
        motivos.emplace();
        std::stringstream lista(valor());
        for (std::string m; std::getline(lista, m, ',');) {
          int n = 0;
          auto [fim, ec] = std::from_chars(m.data(), m.data() + m.size(), n);
          if (ec != std::errc() || fim != m.data() + m.size() || n < 0 || n > 99)
            throw std::runtime_error("Motivo inválido: " + m);
          motivos->push_back(n);
        }
      } else if (a == "--fault") {
        const std::string v = valor();
        auto f = TGeradorRetornoGuia::FalhaPorNome(v);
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
    if (rescisorio.empty()) throw std::runtime_error("Falta --rescission");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n\n";
    Uso(std::cerr);
    return 1;
  }

  try {
    const auto linhas = LerRescisorio(rescisorio);
    const TRetornoGerado g = motivos ? TGeradorRetornoGuia::Rejeitado(linhas, *motivos, o.identificador)
                                     : TGeradorRetornoGuia::Processado(linhas, o);
    if (!GravarLinhas(g.linhas, saida, crlf)) {
      std::cerr << "Não foi possível gravar " << saida << "\n";
      return 1;
    }
    std::cerr << "Arquivo: " << saida << " (" << g.linhas.size() << " linhas; " << g.guias << " guias)\n";
    for (const auto& f : g.falhas)
      std::cerr << "Falha " << TGeradorRetornoGuia::NomeFalha(f.falha) << " na linha " << f.linha << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
