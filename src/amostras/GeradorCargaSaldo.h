// Generator of the bank's balance files (160-character records "0", "1", "2",
// "8", "9") for the links of a payroll file: one account per link with the
// payroll's name and a balance, some links with a second account (PIS situation
// 2 under another name), group and file totals that hold, and named faults
// planted on request. Used by the tests, the benchmarks and the command-line
// generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amostras/FolhaLida.h"
#include "base/Datas.h"

namespace tuvo {

// Faults a generated file can carry, with the name the tools use and what the
// import is expected to report.
enum class FalhaCargaSaldo {
  TipoRegistroInvalido,  // "bad-record-type": an account line of type "3" (113)
  SemEmpresa,            // "missing-employer": the first employer line removed (401, line 0)
  QuantidadeGrupo,       // "wrong-group-count": an employer trailer counting one account more (357)
  TotalGrupo,            // "wrong-group-total": an employer trailer's sum one cent more (358)
  TotalArquivo,          // "wrong-file-total": the file trailer's sum one cent more (330)
  SaldoInvalido,         // "bad-balance": an account's balance with a letter (0011)
  VinculoDesconhecido,   // "unknown-link": an account's admission date a year later (289)
  CompetenciaInvalida,   // "bad-competence": an account's greatest competence month 13 (34)
};

struct TOpcoesCargaSaldo {
  // The identifier of the balance request the file answers (30 digits).
  std::string identificador = "000000000000000000000000000001";
  // Every n-th link gets a second account (0: none).
  int segundaConta = 5;
  uint64_t semente = 1;
  std::vector<FalhaCargaSaldo> falhas;
};

struct TCargaGerada {
  std::vector<std::string> linhas;  // Windows-1252 bytes, without terminators
  int empresas = 0;
  int contas = 0;
  struct TFalha {
    FalhaCargaSaldo falha;
    int linha = 0;  // 1-based; 0 for a fault of the whole file
  };
  std::vector<TFalha> falhas;
};

class TGeradorCargaSaldo {
 public:
  // The balance file for every link of the payroll. std::invalid_argument for
  // a payroll without links.
  static TCargaGerada Gerar(const TFolhaLida& folha, const TOpcoesCargaSaldo& opcoes);

  static const char* NomeFalha(FalhaCargaSaldo falha);
  static std::optional<FalhaCargaSaldo> FalhaPorNome(std::string_view nome);
  static const std::vector<FalhaCargaSaldo>& TodasFalhas();
};

}  // namespace tuvo
