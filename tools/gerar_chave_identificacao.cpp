// tuvo-gerar-chave: writes an identification-key occurrence file of the bank
// for the links of a payroll file, optionally with named faults planted.
#include "ExecucaoGerador.h"
#include "amostras/GeradorChaveIdentificacao.h"

using namespace tuvo;

int main(int argc, char** argv) {
  const std::string uso =
      "Uso: tuvo-gerar-chave --payroll TUVO.re [opções]\n\n"
      "  --payroll ARQUIVO     arquivo de folha cujos vínculos o arquivo responde\n"
      "  --identifier TEXTO    identificação do arquivo no cabeçalho (padrão 1)\n"
      "  --state N             situação do responsável: 0, 1 ou 2 (padrão 1)\n"
      "  --seed N              semente (padrão 1)\n"
      "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
      "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
      "  --output ARQUIVO      arquivo de saída (padrão OCORRENCIA.ZU; \"-\" para a saída padrão)\n";
  TOpcoesChave o;
  // Same pattern as the balance generator: only --identifier and --state are taken here, and any
  // other option is left to ExecutarGeradorFolha by returning false.
  return ferramentas::ExecutarGeradorFolha<TGeradorChaveIdentificacao>(
      argc, argv, uso, "OCORRENCIA.ZU", o,
      [&](const std::string& a, const std::function<std::string()>& valor) {
        // The identification is free text and is copied into the options without any check.
        if (a == "--identifier") {
          o.identificacao = valor();
        } else if (a == "--state") {
          o.estado = valor();
          // The state stays a string and must equal "0", "1" or "2" exactly, so "01" or " 1"
          // throws; the usage text gives 1 as the default.
          if (o.estado != "0" && o.estado != "1" && o.estado != "2") throw std::runtime_error("Situação inválida");
        } else {
          return false;
        }
        return true;
      },
      [&](const TFolhaLida& folha) {
        // The summary counts employers and workers, not accounts.
        const TChaveGerada g = TGeradorChaveIdentificacao::Gerar(folha, o);
        return ferramentas::TGeracao{
            g.linhas,
            std::to_string(g.empresas) + " empregadores, " + std::to_string(g.trabalhadores) + " trabalhadores",
            ferramentas::FalhasPlantadas<TGeradorChaveIdentificacao>(g.falhas)};
      });
}
