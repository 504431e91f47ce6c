// Fuzz target: arbitrary bytes as a payroll file through the whole import
// (reader, structure, key fields, every field rule, load) against a database
// made once per process: the delivered schema, the sample index edition of
// March 2024 and a generated file already imported, so that stored employers,
// workers and links are there. Besides crashes and sanitizer reports, the
// invariants of the import are checked (a failure aborts, which libFuzzer
// reports): no exception leaves it, no transaction stays open, a refused file
// leaves every domain table exactly as it was and records why, an accepted one
// records nothing.
#include "AmbienteImportacao.h"

using namespace tuvo;
using tuvo::fuzz::Exigir;

namespace {

int Inconsistencias(TIbxUtils& s) {
  return s.AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")
      ->Campo("N")
      .AsInteger();
}

fuzz::TAmbienteImportacao& Ambiente() {
  static fuzz::TAmbienteImportacao ambiente("importacao", "TUVO.re");
  return ambiente;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ambiente();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  fuzz::TAmbienteImportacao& a = Ambiente();
  a.Gravar(dados, tamanho);
  TArqFolha importacao(*a.sessao);
  importacao.NomeArquivo = a.arquivo;
  bool importou = false;
  try {
    importou = importacao.Importar();
  } catch (...) {
    std::abort();
  }
  a.Conferir(importou);
  // An accepted file records nothing; a refused one records why.
  Exigir(importou ? Inconsistencias(*a.sessao) == 0 : Inconsistencias(*a.sessao) > 0);
  return 0;
}
