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
  std::vector<std::string> nomes;
  for (FalhaCargaSaldo f : TGeradorCargaSaldo::TodasFalhas()) nomes.push_back(TGeradorCargaSaldo::NomeFalha(f));
  TOpcoesCargaSaldo o;
  std::string folha;
  return ferramentas::ExecutarGerador(
      argc, argv, uso, "SALDO.ZU", nomes,
      [&](const std::string& a, const std::function<std::string()>& valor) {
        if (a == "--payroll") {
          folha = valor();
        } else if (a == "--identifier") {
          o.identificador = valor();
        } else if (a == "--second-account") {
          o.segundaConta = ferramentas::LerNumero<int>(valor());
        } else if (a == "--seed") {
          o.semente = ferramentas::LerNumero<uint64_t>(valor());
        } else {
          return false;
        }
        return true;
      },
      [&](const std::vector<std::string>& falhas) {
        if (folha.empty()) throw std::runtime_error("Falta --payroll");
        for (const auto& f : falhas) o.falhas.push_back(*TGeradorCargaSaldo::FalhaPorNome(f));
        const TCargaGerada g = TGeradorCargaSaldo::Gerar(TFolhaLida::LerArquivo(folha), o);
        ferramentas::TGeracao r{
            g.linhas, std::to_string(g.empresas) + " empregadores, " + std::to_string(g.contas) + " contas", {}};
        for (const auto& f : g.falhas) r.falhas.push_back({TGeradorCargaSaldo::NomeFalha(f.falha), f.linha});
        return r;
      });
}
