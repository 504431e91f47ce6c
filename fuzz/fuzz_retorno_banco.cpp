// Fuzz targets: arbitrary bytes as one of the bank's answer files through its
// whole import against a database made once per process (the delivered
// schema, the sample index edition of March 2024 and a generated payroll
// already imported, so that employers, workers and links are there). The
// reader is chosen at build time (TUVO_FUZZ_LEITOR): 1 identification keys, 2
// processed guides, 3 balance load, 4 protocol receipt. Besides crashes and sanitizer reports the
// invariants are checked (a failure aborts): no exception leaves the import, no
// transaction stays open, and a refused occurrence, processed-guides file or
// receipt leaves every domain table as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqCargaSaldo.h"
#include "files/ArqChaveIdentificacao.h"
#include "files/ArqFolha.h"
#include "files/ArqRetornoGuia.h"
#include "files/ImportacaoProtocolo.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "support/TabelasDominio.h"

#ifndef TUVO_FUZZ_LEITOR
#define TUVO_FUZZ_LEITOR 1
#endif

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

struct TAmbiente {
  fs::path pasta;
  fs::path arquivo;
  std::unique_ptr<TIbxUtils> sessao;
  std::string assinatura;

  TAmbiente() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    pasta = base / ("tuvo-fuzz-retorno-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), [](TConexaoFb& con, TTransacaoFb& tra) {
      TEdicaoExemplo::Carregar(con, tra, datas::CodificarData(2024, 3, 1));
    });
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    arquivo = pasta / "RETORNO.ZU";
    TOpcoesFolha o;
    o.empresas = 3;
    o.trabalhadores = 12;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.semente = 5;
    Exigir(TGeradorFolha::Gerar(o).Gravar(arquivo));
    TArqFolha inicial(*sessao);
    inicial.NomeArquivo = arquivo;
    Exigir(inicial.Importar());
    // Some links closed, so that a processed file has links to process.
    sessao->ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE MOD(NU_PIS, 2) = 0");
    assinatura = teste::AssinaturaDominio(*sessao);
  }
  ~TAmbiente() {
    sessao.reset();
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

TAmbiente& Ambiente() {
  static TAmbiente ambiente;
  return ambiente;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ambiente();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  TAmbiente& a = Ambiente();
  {
    std::ofstream saida(a.arquivo, std::ios::binary | std::ios::trunc);
    saida.write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    Exigir(static_cast<bool>(saida));
  }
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
    TImportacaoProtocolo leitor(*a.sessao);
    aceito = leitor.Importar(a.arquivo, TUVO_FUZZ_CONFIANCA).empty();
#endif
  } catch (...) {
    std::abort();
  }
  Exigir(!a.sessao->EmTransacao());
  const std::string assinatura = teste::AssinaturaDominio(*a.sessao);
  if (aceito)
    a.assinatura = assinatura;
  else
    Exigir(assinatura == a.assinatura);
  return 0;
}
