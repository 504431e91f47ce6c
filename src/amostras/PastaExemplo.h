// A new program folder with what a new user starts from: the delivered database
// with the SAMPLE index edition of the current month (made-up factors, see
// EdicaoExemplo.h) and a sample payroll file whose payment date lies in that
// edition. The command line's "init", the desktop program's first start and the
// screenshot tool make their folders here; TPastaPrograma alone loads no sample.
#pragma once

#include <filesystem>

#include "base/Datas.h"

namespace tuvo {

class TPastaExemplo {
 public:
  struct TResultado {
    bool criouIni = false;
    bool criouBanco = false;
    // Edition month of the sample index edition loaded into a new database.
    TDataHora edicaoExemplo = DataNula;
    // A sample payroll file was written (ArquivoAmostra).
    bool criouAmostra = false;
  };
  // TPastaPrograma::Criar, and then: a new database gets the sample index edition
  // of the current month and, unless the file exists, a sample payroll file whose
  // payment date lies in that edition. Raises on failure; a database that could
  // not be built leaves no file behind.
  static TResultado Criar(const std::filesystem::path& pasta);

  // The payroll file a new user can import first: "Arquivos/TUVO.re".
  static std::filesystem::path ArquivoAmostra(const std::filesystem::path& pasta) {
    return pasta / "Arquivos" / "TUVO.re";
  }
};

}  // namespace tuvo
