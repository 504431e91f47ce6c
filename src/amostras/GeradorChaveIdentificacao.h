// Generator of the bank's identification-key occurrence files (500-character
// records "00", "10", "40"; dates YYYYMMDD) for the links of a payroll file,
// with named faults planted on request. Used by the tests and the command-line
// generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amostras/FolhaLida.h"

namespace tuvo {

// Faults a generated file can carry, with the name the tools use and what the
// import is expected to report.
enum class FalhaChave {
  TipoRegistroInvalido,   // "bad-record-type": a worker line of record type "20" (113)
  LinhaCurta,             // "short-line": a worker line cut to 499 characters (410)
  PisInvalido,            // "bad-pis": a worker's PIS check digit wrong (0109)
  AdmissaoAntiga,         // "old-admission": a worker admitted on 18991231 (43)
  DataImpossivel,         // "bad-date": a worker's movement date 20230231 (0212)
  SemCabecalho,           // "missing-header": no "00" line (385, line 0)
  CabecalhoRepetido,      // "second-header": the "00" line repeated at the end (135)
  TrabalhadorSemEmpresa,  // "worker-before-employer": a worker line before the first "10" (135)
  SequenciaInvalida,      // "bad-sequence": a worker's sequence number with a letter (0011)
};

struct TOpcoesChave {
  // Text of the header's file identification (20 characters; longer is cut).
  std::string identificacao = "1";
  // State of the header: "0" without power of attorney, "1" accepted, "2" rejected.
  std::string estado = "1";
  uint64_t semente = 1;
  std::vector<FalhaChave> falhas;
};

struct TChaveGerada {
  std::vector<std::string> linhas;  // Windows-1252 bytes, without terminators
  int empresas = 0;
  int trabalhadores = 0;
  struct TFalha {
    FalhaChave falha;
    int linha = 0;  // 1-based; 0 for a fault of the whole file
  };
  std::vector<TFalha> falhas;
};

class TGeradorChaveIdentificacao {
 public:
  // The occurrence file for every link of the payroll. std::invalid_argument for
  // a payroll without links.
  static TChaveGerada Gerar(const TFolhaLida& folha, const TOpcoesChave& opcoes);

  static const char* NomeFalha(FalhaChave falha);
  static std::optional<FalhaChave> FalhaPorNome(std::string_view nome);
  static const std::vector<FalhaChave>& TodasFalhas();
};

}  // namespace tuvo
