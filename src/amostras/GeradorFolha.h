// Generator of payroll files ("TUVO.re"): a responsible, employers and their
// workers with valid inscriptions, PIS/PASEP and CPF check digits, consistent
// dates and codes of the delivered reference tables, a payment date inside a
// given index edition and rescission dates no later than 29/02/2024, plus
// named faults planted on request. Used by the tests, the benchmarks, the
// command-line generator and the sample a new program folder gets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

// Faults a generated file can carry, with the name the tools use and what the
// import is expected to report.
enum class FalhaFolha {
  CnpjInvalido,           // "bad-cnpj": a CNPJ employer's check digit wrong, on its "10" and its workers (0021)
  PisInvalido,            // "bad-pis": a worker's PIS check digit wrong, on its "40" and complements (0109)
  ForaDeOrdem,            // "out-of-order": two workers of an employer swapped (232 on the second)
  SemAsterisco,           // "missing-asterisk": a worker line without "*" at 360 (211)
  TrabalhadorDuplicado,   // "duplicate-worker": a worker repeated right after itself (359)
  EmpresaDuplicada,       // "duplicate-employer": an employer's "10" repeated after its workers, followed by a
                          // copy of its last worker (386; the record pass stops there)
  TipoRegistroInvalido,   // "bad-record-type": a line of record type "50" after a worker (113)
  DataInvalida,           // "bad-date": a worker's admission date 31/02/2020 (0212)
  SemTrailer,             // "missing-trailer": no "90" line (385, line 0)
  LinhaCurta,             // "short-line": a worker line cut to 300 characters (211)
  PagamentoForaDoEdital,  // "payment-outside-edition": the payment date of the month before the edition (201)
  NomeAcentuado,          // "accented-name": a worker name with an accented letter (0093)
};

struct TOpcoesFolha {
  int empresas = 1;
  // Workers in the whole file, spread over the employers; at least one each.
  int trabalhadores = 10;
  // Index edition month; the default payment date lies in its window.
  int anoEdital = 0;
  int mesEdital = 0;
  // Replaces the default payment date.
  std::optional<TDataHora> dataPagamento;
  // The same seed and options give the same file.
  uint64_t semente = 1;
  // Some workers get balance complement records ("43", "44", "45").
  bool complementos = true;
  std::vector<FalhaFolha> falhas;
};

struct TFalhaPlantada {
  FalhaFolha falha;
  int linha = 0;  // 1-based line the fault is on; 0 for a fault of the whole file
};

struct TFolhaGerada {
  // The records as Windows-1252 bytes, without terminators.
  std::vector<std::string> linhas;
  TDataHora dataPagamento = DataNula;
  int empresas = 0;
  int trabalhadores = 0;
  std::vector<TFalhaPlantada> falhas;

  // The file's content, every line followed by CR LF (or LF).
  std::string Texto(bool crlf = true) const;
  // Writes the content; false when the file cannot be written.
  bool Gravar(const std::filesystem::path& arquivo, bool crlf = true) const;
};

class TGeradorFolha {
 public:
  // The file for the options. std::invalid_argument for no employer, fewer
  // workers than employers, an edition month that is not a month or is before
  // 2018, or a fault the file cannot carry (out-of-order without an employer of
  // two workers, bad-cnpj without a CNPJ employer).
  static TFolhaGerada Gerar(const TOpcoesFolha& opcoes);

  // Payment date used when none is given: from the 22nd of the edition month,
  // the first business day of the bank calendar (TCalendarioBancario). It lies inside
  // the edition's window under both the 10th-to-9th and the 21st-to-20th
  // regimes.
  static TDataHora DataPagamentoPadrao(int anoEdital, int mesEdital);

  // A small sample for a new user's first import (three employers, twenty
  // workers, a few complements) for the edition month.
  static TOpcoesFolha OpcoesAmostra(int anoEdital, int mesEdital);
  // Writes that sample ("Arquivos/TUVO.re" of a program folder); false when the
  // file cannot be written.
  static bool GravarAmostra(const std::filesystem::path& arquivo, int anoEdital, int mesEdital);

  // Fault names ("bad-cnpj", ...).
  static const char* NomeFalha(FalhaFolha falha);
  static std::optional<FalhaFolha> FalhaPorNome(std::string_view nome);
  static const std::vector<FalhaFolha>& TodasFalhas();

  // Check digits: PIS/PASEP of ten digits (weights 3,2,9,8,7,6,5,4,3,2; 0 for
  // a remainder below 2, else 11 minus it), and the two CPF digits of nine.
  static int DigitoPis(std::string_view dezDigitos);
  static std::string DigitosCpf(std::string_view noveDigitos);
};

}  // namespace tuvo
