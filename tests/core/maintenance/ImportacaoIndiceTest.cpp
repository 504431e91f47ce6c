// The index table import: the seal of a stored modification time; an archive
// as the bank writes it replaces the four tables and removes the open
// movement; every refused archive leaves the four tables as they were.
#include <gtest/gtest.h>

#include <ctime>

#include "amostras/GeradorIndices.h"
#include "base/Datas.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/ImportacaoIndice.h"
#include "support/BancoTeste.h"
#include "support/EdicaoTeste.h"

// The case table names only the fault of each archive; the other options keep
// their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// Selo takes either the date parts or a time_t. Each case checks that both overloads give the same
// 13-digit zero-padded text.
TEST(ImportacaoIndice, TheSealOfADateAndTime) {
  const struct {
    int dia, mes, ano, hora, minuto;
    std::string selo;
  } casos[] = {
      // 2 x 1 x 2 + 2^5 x 3^2 x 5^3 = 36004; 0 + 2^3 x 3^4 x 5^3 = 81000.
      {25, 12, 2023, 14, 30, "0000000117004"},
      // 2 x 1 x 2 + 2^9 x 3^2 x 5^9 = 9000000004, beyond 32 bits; 9 + 2^5 x 3^3 x 5^5.
      {29, 12, 2029, 23, 59, "0009002700013"},
      {1, 1, 2000, 0, 0, "0000000000003"}  // 0 + 2^1 + (0 + 1),
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.selo);
    EXPECT_EQ(TImportacaoIndice::TextoSelo(TImportacaoIndice::Selo(c.dia, c.mes, c.ano, c.hora, c.minuto)), c.selo);
    std::tm t{};
    t.tm_mday = c.dia, t.tm_mon = c.mes - 1, t.tm_year = c.ano - 1900, t.tm_hour = c.hora, t.tm_min = c.minuto;
    // tm_mon counts from 0 and tm_year from 1900. tm_isdst = -1 lets mktime decide daylight
    // saving, so the wall-clock time is kept as given and the time_t overload must agree on local
    // time.
    t.tm_isdst = -1;
    EXPECT_EQ(TImportacaoIndice::TextoSelo(TImportacaoIndice::Selo(std::mktime(&t))), c.selo);
  }
}

class ImportacaoIndiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    // The rows inserted below belong to the edition dated 2024-03-01.
    const TDataHora edital = datas::CodificarData(2024, 3, 1);
    // The three index tables are emptied and refilled with known rows: two prorata, one simplified
    // and one rescisória.
    db->Executar("DELETE FROM ZQMTBT16_INDICE_GUIA_RESCISORIA");
    db->Executar("DELETE FROM ZQMTBT17_INDICE_SIMPLIFICADO");
    db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
    teste::InserirProrata(*db, edital, {datas::CodificarData(2024, 3, 11), datas::CodificarData(2024, 3, 12)});
    teste::InserirSimplificado(*db, edital, datas::CodificarData(2023, 1, 1), 1.234567891);
    db->Executar(
        "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA VALUES ('2024-03-01', '2024-02-07', '2024-03-11', "
        "1.123456789, 0.512345678)");
    arquivo = db->Pasta() / "IND_TUVO.zip";
    // Default options give a valid archive built from the tables as they now stand.
    TGeradorIndices::Gravar(s(), arquivo, {});
    // antes is the signature of the tables as archived; a successful import must restore it.
    antes = Assinatura();
    // The live edition differs from the archive's.
    db->Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
    db->Executar("UPDATE ZQMTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = 2");
    db->Executar("INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2024-03-11')");
    alterada = Assinatura();
  }
  TIbxUtils& s() { return db->Sessao(); }

  // For each table the import handles, the signature records the row count and a LIST of 1s. Only
  // ZQMTBT15_DIA_UTIL lists its actual dates. The rescisória values are added one line per row.
  std::string Assinatura() {
    std::string r;
    for (const auto& a : TImportacaoIndice::Arquivos()) {
      auto l = s().AbrirConsulta(std::string("SELECT COUNT(*), LIST(CAST(") +
                                 (std::string(a.tabela) == "ZQMTBT15_DIA_UTIL" ? "DT_UTIL" : "1") +
                                 " AS VARCHAR(20))) FROM " + a.tabela);
      r += std::string(a.tabela) + ":" + l->Campo(0).AsString() + "\n";
    }
    auto g = s().AbrirConsulta(
        "SELECT CAST(VR_INDICE AS VARCHAR(30)) || ' ' || CAST(VR_INDICE_MULTA_RESCISORIA AS VARCHAR(30)) FROM "
        "ZQMTBT16_INDICE_GUIA_RESCISORIA");
    for (; !g->Fim(); g->Proximo()) r += g->Campo(0).AsString() + "\n";
    return r;
  }

  std::unique_ptr<teste::TBancoTeste> db;
  fs::path arquivo;
  std::string antes, alterada;
};

TEST_F(ImportacaoIndiceTest, TheArchiveReplacesTheFourTablesAndTheOpenMovementGoes) {
  TImportacaoIndice importacao(s());
  // Detalhe carries the failure text.
  ASSERT_TRUE(importacao.Importar(arquivo)) << importacao.Detalhe();
  EXPECT_EQ(Assinatura(), antes);
  // This check makes sure the signature really carries the rescisória values, so restoring them is
  // part of the previous comparison.
  EXPECT_NE(antes.find("1.123456789 0.512345678"), std::string::npos);
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  // The open movement row is removed, and AberturasRemovidas reports how many rows went.
  EXPECT_EQ(importacao.AberturasRemovidas(), 1);
  ASSERT_EQ(importacao.Contagens().size(), 4u);
  // Contagens has four entries, and the fourth is prorata with the two archived rows.
  EXPECT_EQ(importacao.Contagens()[3], (std::pair<std::string, int64_t>{"ZQMTBT18_INDICE_PRORATA", 2}));
  EXPECT_FALSE(s().EmTransacao());
}

TEST_F(ImportacaoIndiceTest, ARefusedArchiveChangesNothing) {
  // gerar writes an archive with the given fault options, named after a number.
  const auto gerar = [&](const std::string& nome, TGeradorIndices::TOpcoes opcoes) {
    const fs::path zip = db->Pasta() / (nome + ".zip");
    TGeradorIndices::Gravar(s(), zip, opcoes);
    return zip;
  };
  // The archives are made from the live (altered) tables; the import must leave
  // them so.
  const struct {
    std::string caso;
    TGeradorIndices::TOpcoes opcoes;
    // detalhe is a fragment that must appear inside the import's Detalhe.
    std::string detalhe;
  } casos[] = {
      {"ninth entry", {.entradaExtra = true}, "9 entradas"},
      {"missing data file", {.semEntrada = "PRORATA"}, "7 entradas"},
      {"missing seal", {.semEntrada = "DIAUTIL.001"}, "7 entradas"},
      // As a data file modified after sealing.
      {"wrong seal", {.seloErrado = "SIMPLIFICADO"}, "o selo de SIMPLIFICADO não confere"},
      {"no rows", {.semLinhas = "GUIARESCISORIA"}, "o arquivo GUIARESCISORIA não tem linhas"},
      {"failing statement in the last file",
       {.linhaFinal = "INSERT INTO ZQMTBT18_INDICE_PRORATA (IN_ATRASO_MES) VALUES ('x');",
        .arquivoLinhaFinal = "PRORATA"},
       "PRORATA, linha"},
      {"arbitrary SQL",
       {.linhaFinal = "DELETE FROM ZQMTBG02_EMPRESA;", .arquivoLinhaFinal = "DIAUTIL"},
       "esperava INSERT"},
      // A half row the table would take: every statement of a file names the
      // columns of its first one.
      {"a statement naming other columns",
       {.linhaFinal = "INSERT INTO ZQMTBT16_INDICE_GUIA_RESCISORIA (VR_INDICE) VALUES (1);",
        .arquivoLinhaFinal = "GUIARESCISORIA"},
       "GUIARESCISORIA, linha 2: as colunas diferem das da primeira inserção (linha 1)"},
      {"another table",
       {.linhaFinal = "INSERT INTO ZQMTBG02_EMPRESA (NU_INSCRICAO) VALUES (1);", .arquivoLinhaFinal = "DIAUTIL"},
       "inserção em outra tabela"},
  };
  std::vector<fs::path> zips;
  // All archives are generated before any import, so each is built from the same altered tables
  // and is named by its index in casos.
  for (const auto& c : casos) zips.push_back(gerar(std::to_string(zips.size()), c.opcoes));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].caso);
    TImportacaoIndice importacao(s());
    // Each refusal gives code 0192 and leaves the signature, the open movement and the session's
    // transaction state exactly as before.
    EXPECT_FALSE(importacao.Importar(zips[i]));
    EXPECT_EQ(importacao.CodigoErro(), "0192");
    EXPECT_NE(importacao.Detalhe().find(casos[i].detalhe), std::string::npos) << importacao.Detalhe();
    EXPECT_EQ(Assinatura(), alterada);
    EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
    EXPECT_FALSE(s().EmTransacao());
  }
  // Not a zip.
  TImportacaoIndice importacao(s());
  // The database file itself serves as input that is not a zip.
  EXPECT_FALSE(importacao.Importar(db->Arquivo()));
  EXPECT_EQ(importacao.CodigoErro(), "0192");
}

}  // namespace
