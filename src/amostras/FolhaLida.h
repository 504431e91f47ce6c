// The links of a payroll file ("TUVO.re") as the generators of the bank's
// answers need them: the responsible, the employers and each employer's worker
// links, taken from the file's "00", "10" and "40" records as written (no
// check). The bank's answer files are generated from a payroll file so that
// they name links an import of that file stored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo {

struct TVinculoLido {
  std::string pis;               // 11 digits
  std::string admissao;          // DDMMYYYY
  std::string categoria;         // 2 digits
  std::string nome;              // trimmed
  std::string movimentacao;      // movement code, trimmed
  std::string dataMovimentacao;  // DDMMYYYY
  std::string saque;             // withdrawal code, trimmed
};

struct TEmpresaLida {
  std::string tipo;       // 1 digit
  std::string inscricao;  // 14 digits
  std::string nome;       // trimmed
  std::vector<TVinculoLido> vinculos;
};

struct TFolhaLida {
  std::string tipo;       // the responsible's inscription type
  std::string inscricao;  // 14 digits
  std::string nome;       // trimmed
  std::string pagamento;  // payment date, DDMMYYYY
  std::vector<TEmpresaLida> empresas;

  // Reads the records of the lines (file bytes); the others are skipped.
  static TFolhaLida Ler(const std::vector<std::string>& linhas);
  // Reads the file; std::runtime_error when it cannot be read or holds no
  // header or no link.
  static TFolhaLida LerArquivo(const std::filesystem::path& arquivo);

  // How many links the file has.
  size_t Vinculos() const;
};

// "YYYYMMDD" from "DDMMYYYY" (as given when not eight characters).
std::string AnoMesDia(const std::string& diaMesAno);

// Writes the lines, each followed by CR LF (or LF); false when the file cannot
// be written. "-" is the standard output.
bool GravarLinhas(const std::vector<std::string>& linhas, const std::string& arquivo, bool crlf = true);

}  // namespace tuvo
