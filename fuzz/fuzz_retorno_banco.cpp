// Fuzz targets: arbitrary bytes as one of the bank's answer files through its
// whole import against a database made once per process (the delivered
// schema, the sample index edition of March 2024 and a generated payroll
// already imported, so that employers, workers and links are there). The
// reader is chosen at build time (TUVO_FUZZ_LEITOR): 1 identification keys, 2
// processed guides, 3 balance load, 4 protocol receipt. Besides crashes and sanitizer reports the
// invariants are checked (a failure aborts): no exception leaves the import, no
// transaction stays open, and a refused occurrence, processed-guides file or
// receipt leaves every domain table as it was.
#include "AmbienteImportacao.h"
#include "files/ArqCargaSaldo.h"
#include "files/ArqChaveIdentificacao.h"
#include "files/ArqRetornoGuia.h"
#include "files/ImportacaoProtocolo.h"

#ifndef TUVO_FUZZ_LEITOR
#define TUVO_FUZZ_LEITOR 1
#endif

using namespace tuvo;

namespace {

fuzz::TAmbienteImportacao& Ambiente() {
  // Some links closed, so that a processed file has links to process.
  static fuzz::TAmbienteImportacao ambiente("retorno", "RETORNO.ZU", [](TIbxUtils& s) {
    s.ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE MOD(NU_PIS, 2) = 0");
  });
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
  bool aceito = false;
  try {
#if TUVO_FUZZ_LEITOR == 1
    TArqChaveIdentificacao leitor(*a.sessao);
    leitor.NomeArquivo = a.arquivo;
    aceito = leitor.Processar();
#elif TUVO_FUZZ_LEITOR == 2
    TArqRetornoGuia leitor(*a.sessao);
    leitor.NomeArquivo = a.arquivo;
    aceito = leitor.Importar();
#elif TUVO_FUZZ_LEITOR == 3
    TArqCargaSaldo leitor(*a.sessao);
    leitor.NomeArquivo = a.arquivo;
    leitor.Importar();
    aceito = true;  // a balance file stores the accounts it accepted, whatever its answer
#else
    TImportacaoProtocolo leitor(*a.sessao, {});
    aceito = leitor.Importar(a.arquivo, TUVO_FUZZ_CONFIANCA).empty();
#endif
  } catch (...) {
    std::abort();
  }
  a.Conferir(aceito);
  return 0;
}
