// Generator of the bank's answers to a rescission file ("GuiaTUVO.ZU", the
// closing's output): the processed-guides file (the same records, each cut to
// the bank's 500 characters, 533 for the employer guides, with the bank's
// payment data on every guide; its bar codes and totals are the closing's, so
// they hold) and the rejected-resend answer (a header, one line per employer
// guide with a rejection reason, a trailer), with named faults planted on
// request. Used by the tests, the benchmarks and the command-line generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

// Faults of a processed-guides file, with the name the tools use and what the
// import is expected to report.
enum class FalhaRetornoGuia {
  TipoRegistroInvalido,     // "bad-record-type": a worker amounts line of type "43" (113)
  LinhaCurta,               // "short-line": a worker line cut to 499 characters (410)
  CodigoBarrasInvalido,     // "bad-bar-code": an employer guide's bar code with a letter (0011)
  TotalDeposito,            // "wrong-deposit-total": an employer's deposit total one cent more (315)
  QuantidadeTrabalhadores,  // "wrong-worker-count": an employer's count of "40" records plus one (322)
  IdentificadorZerado,      // "zero-identifier": the header's file identifier all zeros (451)
  SemProcessamento,         // "missing-processing-date": an employer guide without processing date (212)
  SemTrailer,               // "missing-trailer": no "90" line (385, line 0)
};

struct TOpcoesRetornoGuia {
  // Replaces the header's file identifier (30 digits) when given.
  std::string identificador;
  // Settlement date of every guide; the processing date is the day after.
  // DataNula: the header's payment date.
  TDataHora quitacao = DataNula;
  uint64_t semente = 1;
  std::vector<FalhaRetornoGuia> falhas;
};

struct TRetornoGerado {
  std::vector<std::string> linhas;  // Windows-1252 bytes, without terminators
  int guias = 0;
  int trabalhadores = 0;
  struct TFalha {
    FalhaRetornoGuia falha;
    int linha = 0;  // 1-based; 0 for a fault of the whole file
  };
  std::vector<TFalha> falhas;
};

class TGeradorRetornoGuia {
 public:
  // The processed-guides answer to the rescission file's lines.
  // std::invalid_argument when they are not a rescission file.
  static TRetornoGerado Processado(const std::vector<std::string>& rescisorio, const TOpcoesRetornoGuia& opcoes);
  // The rejected-resend answer to the guides of the rescission file: guide n
  // (0-based) gets motivos[n] as its rejection reason (0, not refused, when
  // the list is shorter). The identifier is the rescission file's unless given.
  static TRetornoGerado Rejeitado(const std::vector<std::string>& rescisorio, const std::vector<int>& motivos,
                                  const std::string& identificador = {});

  static const char* NomeFalha(FalhaRetornoGuia falha);
  static std::optional<FalhaRetornoGuia> FalhaPorNome(std::string_view nome);
  static const std::vector<FalhaRetornoGuia>& TodasFalhas();
};

}  // namespace tuvo
