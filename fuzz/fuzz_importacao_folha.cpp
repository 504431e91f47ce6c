// Fuzz target: arbitrary bytes as a payroll file through the whole import
// (reader, structure, key fields, every field rule, load) against a database
// made once per process: the delivered schema, the sample index edition of
// March 2024 and a generated file already imported, so that stored employers,
// workers and links are there. Besides crashes and sanitizer reports, the
// invariants of the import are checked (a failure aborts, which libFuzzer
// reports): no exception leaves it, no transaction stays open, a refused file
// leaves every domain table exactly as it was and records why, an accepted one
// records nothing.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqFolha.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "support/TabelasDominio.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

int Inconsistencias(TIbxUtils& s) {
  return s.AbrirConsulta("SELECT COUNT(*) AS N FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")
      ->Campo("N")
      .AsInteger();
}

struct TAmbiente {
  fs::path pasta;
  fs::path arquivo;
  std::unique_ptr<TIbxUtils> sessao;
  std::string assinatura;

  TAmbiente() {
    // In memory when the machine has it: every import commits its inconsistencies.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    pasta = base / ("tuvo-fuzz-importacao-" + std::to_string(getpid()));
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
    arquivo = pasta / "TUVO.re";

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
  TArqFolha importacao(*a.sessao);
  importacao.NomeArquivo = a.arquivo;
  bool importou = false;
  try {
    importou = importacao.Importar();
  } catch (...) {
    std::abort();
  }
  Exigir(!a.sessao->EmTransacao());
  const std::string assinatura = teste::AssinaturaDominio(*a.sessao);
  if (importou) {
    Exigir(Inconsistencias(*a.sessao) == 0);
    a.assinatura = assinatura;
  } else {
    Exigir(assinatura == a.assinatura);
    Exigir(Inconsistencias(*a.sessao) > 0);
  }
  return 0;
}
