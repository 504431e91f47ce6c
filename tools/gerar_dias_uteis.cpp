// Writes the business-day table of the delivered database, db/ref/ZQMTBT15_DIA_UTIL.tsv:
// every weekday from the first to the last year of the bank calendar that is not
// a national or bank holiday. Usage: gerar_dias_uteis [FILE] (default: standard output).
#include <fstream>
#include <iostream>

#include "base/Datas.h"
#include "calculation/CalendarioBancario.h"

int main(int argc, char** argv) {
  using tuvo::TCalendarioBancario;
  std::ofstream arquivo;
  if (argc > 1) {
    arquivo.open(argv[1], std::ios::binary | std::ios::trunc);
    if (!arquivo) {
      std::cerr << "Não foi possível gravar " << argv[1] << "\n";
      return 1;
    }
  }
  std::ostream& saida = argc > 1 ? static_cast<std::ostream&>(arquivo) : std::cout;
  saida << "DT_UTIL\n";
  for (const auto d : TCalendarioBancario::DiasUteis()) saida << tuvo::datas::Formatar("yyyy-mm-dd", d) << "\n";
  saida.flush();
  return saida ? 0 : 1;
}
