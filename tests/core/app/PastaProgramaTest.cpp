// Making a program folder: MELQ.ini, the working folders and the delivered
// database, each only when missing. A new database is handed to the caller's
// preparation; the folder alone holds no index edition and no payroll file.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "app/PastaPrograma.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;

TEST(PastaPrograma, CreatesWhatIsMissingAndPreparesOnlyANewDatabase) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "nova";
  int preparos = 0;
  const auto preparar = [&preparos](TConexaoFb&, TTransacaoFb&) { ++preparos; };

  const auto r = TPastaPrograma::Criar(pasta, preparar);
  EXPECT_TRUE(r.criouIni);
  EXPECT_TRUE(r.criouBanco);
  EXPECT_EQ(preparos, 1);
  for (const auto& p : TPastaPrograma::PastasTrabalho()) EXPECT_TRUE(fs::is_directory(pasta / p)) << p;
  EXPECT_TRUE(fs::is_directory(pasta / "TEMP"));
  const fs::path banco = TPastaPrograma::ArquivoBanco(pasta);
  EXPECT_GT(teste::ContarNoBanco(banco, "ZQMTBT15_DIA_UTIL"), 0);  // the delivered reference data
  for (const char* t : {"ZQMTBT16_INDICE_GUIA_RESCISORIA", "ZQMTBT17_INDICE_SIMPLIFICADO", "ZQMTBT18_INDICE_PRORATA"})
    EXPECT_EQ(teste::ContarNoBanco(banco, t), 0) << t;
  EXPECT_FALSE(fs::exists(pasta / "Arquivos" / "TUVO.re"));

  // A second run keeps what exists and prepares nothing.
  std::ofstream(TPastaPrograma::ArquivoIni(pasta), std::ios::app) << "LOGSQL=S\n";
  const auto tamanho = fs::file_size(TPastaPrograma::ArquivoIni(pasta));
  const auto outra = TPastaPrograma::Criar(pasta, preparar);
  EXPECT_FALSE(outra.criouIni);
  EXPECT_FALSE(outra.criouBanco);
  EXPECT_EQ(preparos, 1);
  EXPECT_EQ(fs::file_size(TPastaPrograma::ArquivoIni(pasta)), tamanho);
}

TEST(PastaPrograma, AFailedPreparationLeavesNoDatabase) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "nova";
  EXPECT_THROW(TPastaPrograma::Criar(pasta, [](TConexaoFb&, TTransacaoFb&) { throw std::runtime_error("falhou"); }),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(TPastaPrograma::ArquivoBanco(pasta)));
  EXPECT_TRUE(fs::exists(TPastaPrograma::ArquivoIni(pasta)));
}
