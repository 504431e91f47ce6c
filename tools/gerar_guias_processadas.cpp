// tuvo-gerar-guias: writes the bank's answer to a rescission file (the closing's
// "GuiaTUVO.ZU", or the envelope "*.ZUT" holding it): the processed-guides file,
// or with --rejected the rejected-resend answer; optionally with named faults.
#include <fstream>
#include <sstream>

#include "ExecucaoGerador.h"
#include "amostras/GeradorRetornoGuia.h"
#include "envelope/LeitorEnvelope.h"
#include "files/Arquivo.h"

using namespace tuvo;

namespace {

// Returns the rescission file's lines. A file whose content does not start with "00" is taken as
// an envelope and reopened through TLeitorEnvelope to take out its GuiaTUVO.ZU entry.
std::vector<std::string> LerRescisorio(const std::string& arquivo) {
  std::ifstream e(arquivo, std::ios::binary);
  if (!e) throw std::runtime_error("Não foi possível ler " + arquivo);
  std::stringstream s;
  s << e.rdbuf();
  std::string conteudo = s.str();
  // rfind with position 0 can only match at the start, so this is a starts-with test.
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
  const std::string uso =
      "Uso: tuvo-gerar-guias --rescission ARQUIVO [opções]\n\n"
      "  --rescission ARQUIVO  arquivo rescisório gerado pelo fechamento (GuiaTUVO.ZU ou o envelope .ZUT)\n"
      "  --identifier N        identificador de 30 dígitos do arquivo respondido (padrão: o do arquivo)\n"
      "  --paid DD/MM/AAAA     data de quitação das guias (padrão: a data de recolhimento)\n"
      "  --rejected M,M,...    gera a resposta de reenvio rejeitado com os motivos por guia (0 aceita)\n"
      "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
      "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
      "  --output ARQUIVO      arquivo de saída (padrão PROCESSADO.ZU; \"-\" para a saída padrão)\n";
  TOpcoesRetornoGuia o;
  std::string rescisorio;
  std::optional<std::vector<int>> motivos;
  // Uses ExecutarGerador rather than the payroll variant, because the input is the rescission file
  // named by --rescission, which the second lambda reads itself.
  return ferramentas::ExecutarGerador(
      argc, argv, uso, "PROCESSADO.ZU", ferramentas::NomesFalhas<TGeradorRetornoGuia>(),
      [&](const std::string& a, const std::function<std::string()>& valor) {
        if (a == "--rescission") {
          rescisorio = valor();
        } else if (a == "--identifier") {
          o.identificador = valor();
        } else if (a == "--paid") {
          const std::string v = valor();
          const auto d = datas::LerDDMMAAAA(v);
          if (!d) throw std::runtime_error("Data inválida (DD/MM/AAAA): " + v);
          o.quitacao = *d;
        } else if (a == "--rejected") {
          // emplace makes motivos present even when the list is empty, so --rejected with an empty
          // value still selects the rejected answer, with no motives. Each comma-separated item
          // must be 0 to 99.
          motivos.emplace();
          std::stringstream lista(valor());
          for (std::string m; std::getline(lista, m, ',');) {
            const int n = ferramentas::LerNumero<int>(m);
            if (n < 0 || n > 99) throw std::runtime_error("Motivo inválido: " + m);
            motivos->push_back(n);
          }
        } else {
          return false;
        }
        return true;
      },
      [&](const std::vector<std::string>& falhas) {
        // A missing --rescission is refused here, before any file is read.
        if (rescisorio.empty()) throw std::runtime_error("Falta --rescission");
        for (const auto& f : falhas) o.falhas.push_back(*TGeradorRetornoGuia::FalhaPorNome(f));
        const auto linhas = LerRescisorio(rescisorio);
        // The rejected answer uses only the lines, the motives and the identifier, so --paid and
        // the collected faults are not applied to it.
        const TRetornoGerado g = motivos ? TGeradorRetornoGuia::Rejeitado(linhas, *motivos, o.identificador)
                                         : TGeradorRetornoGuia::Processado(linhas, o);
        return ferramentas::TGeracao{g.linhas, std::to_string(g.guias) + " guias",
                                     ferramentas::FalhasPlantadas<TGeradorRetornoGuia>(g.falhas)};
      });
}
