// tuvo-gerar-saldo: writes a balance file of the bank for the links of a
// payroll file, optionally with named faults planted.
#include "ExecucaoGerador.h"
#include "amostras/GeradorCargaSaldo.h"

using namespace tuvo;

int main(int argc, char** argv) {
  const std::string uso =
      "Uso: tuvo-gerar-saldo --payroll TUVO.re [opções]\n\n"
      "  --payroll ARQUIVO     arquivo de folha cujos vínculos o arquivo responde\n"
      "  --identifier N        identificador de 30 dígitos da solicitação respondida\n"
      "  --second-account N    uma segunda conta a cada N vínculos (padrão 5; 0 nenhuma)\n"
      "  --seed N              semente (padrão 1)\n"
      "  --fault NOME          planta uma falha (repetível); --list-faults mostra os nomes\n"
      "  --lf                  linhas terminadas em LF (padrão CR LF)\n"
      "  --output ARQUIVO      arquivo de saída (padrão SALDO.ZU; \"-\" para a saída padrão)\n";
  TOpcoesCargaSaldo o;
  // ExecutarGeradorFolha reads the common options. The first lambda is offered each option and
  // returns true only for --identifier and --second-account, and false for anything else. The
  // second lambda builds the file from the payroll that was read.
  return ferramentas::ExecutarGeradorFolha<TGeradorCargaSaldo>(
      argc, argv, uso, "SALDO.ZU", o,
      [&](const std::string& a, const std::function<std::string()>& valor) {
        if (a == "--identifier") {
          o.identificador = valor();
        } else if (a == "--second-account") {
          // The value is parsed as an int with no range check here; per the usage text, 0 means no
          // second account and the default is 5.
          o.segundaConta = ferramentas::LerNumero<int>(valor());
        } else {
          return false;
        }
        return true;
      },
      [&](const TFolhaLida& folha) {
        // The summary line reports the employer and account counts from the result, and the
        // planted faults come back with it for reporting.
        const TCargaGerada g = TGeradorCargaSaldo::Gerar(folha, o);
        return ferramentas::TGeracao{
            g.linhas, std::to_string(g.empresas) + " empregadores, " + std::to_string(g.contas) + " contas",
            ferramentas::FalhasPlantadas<TGeradorCargaSaldo>(g.falhas)};
      });
}
