// A new user's program folder: the sample index edition in a new database and a
// sample payroll file of that edition, written once; a file of that name that is
// already there is kept.
#include <gtest/gtest.h>

#include <fstream>

#include "amostras/GeradorFolha.h"
#include "amostras/PastaExemplo.h"
#include "app/PastaPrograma.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

// The edition month of the index tables (NULL: none).
TDataHora EditalDoBanco(const fs::path& banco) {
  TIbxUtils s;
  s.CaminhoBanco = banco.string();
  s.Conectar();
  auto r = s.AbrirConsulta("SELECT MAX(DT_EDITAL_GUIA) AS E FROM ZQMTBT16_INDICE_GUIA_RESCISORIA");
  const TDataHora edital = r->Campo("E").IsNull() ? DataNula : r->Campo("E").AsData();
  r.reset();
  s.Encerrar();
  return edital;
}

}  // namespace

TEST(PastaExemplo, ANewFolderGetsTheSampleEditionAndItsPayrollFileOnce) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "nova";
  const auto r = TPastaExemplo::Criar(pasta);
  EXPECT_TRUE(r.criouIni);
  EXPECT_TRUE(r.criouBanco);
  ASSERT_GT(r.edicaoExemplo, DataNula);
  EXPECT_EQ(datas::DecodificarData(r.edicaoExemplo).dia, 1);
  EXPECT_EQ(EditalDoBanco(TPastaPrograma::ArquivoBanco(pasta)), r.edicaoExemplo);
  EXPECT_TRUE(r.criouAmostra);
  const TDataCivil mes = datas::DecodificarData(r.edicaoExemplo);
  EXPECT_EQ(teste::LerArquivo(TPastaExemplo::ArquivoAmostra(pasta)),
            TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(mes.ano, mes.mes)).Texto());

  // A kept database gets no sample again, not even a payroll file deleted since.
  fs::remove(TPastaExemplo::ArquivoAmostra(pasta));
  const auto outra = TPastaExemplo::Criar(pasta);
  EXPECT_FALSE(outra.criouIni);
  EXPECT_FALSE(outra.criouBanco);
  EXPECT_EQ(outra.edicaoExemplo, DataNula);
  EXPECT_FALSE(outra.criouAmostra);
  EXPECT_FALSE(fs::exists(TPastaExemplo::ArquivoAmostra(pasta)));
}

TEST(PastaExemplo, APayrollFileAlreadyThereIsKept) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "nova";
  fs::create_directories(pasta / "Arquivos");
  std::ofstream(TPastaExemplo::ArquivoAmostra(pasta), std::ios::binary) << "meu arquivo\r\n";
  const auto r = TPastaExemplo::Criar(pasta);
  EXPECT_TRUE(r.criouBanco);
  EXPECT_GT(r.edicaoExemplo, DataNula);
  EXPECT_FALSE(r.criouAmostra);
  EXPECT_EQ(teste::LerArquivo(TPastaExemplo::ArquivoAmostra(pasta)), "meu arquivo\r\n");
}
