// The table dump: the version file and one INSERT line per row in Windows-1252
// with CR LF, only the rows of the filter, only the stored columns; read through
// the caller's open transaction; a clear failure when it cannot write; what it
// writes reads back through the statement reader into the same rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Texto.h"
#include "maintenance/Backup.h"
#include "maintenance/LeitorInsercoes.h"
#include "support/BancoTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// Reads the file in binary mode so that CR LF and Windows-1252 bytes reach the comparisons
// untranslated; the empty-table test expects this to give an empty string.
std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file's lines, each without its CR LF; a line not ended by CR LF is kept
// whole so that a wrong terminator shows.
std::vector<std::string> Linhas(const std::string& conteudo) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // Each CR LF found ends one line, and the search restarts two bytes after it. For example,
  // "a\r\nb\r\n" gives {"a", "b"}, while "a\nb" has no CR LF and stays the single line "a\nb".
  for (size_t fim; (fim = conteudo.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
    linhas.push_back(conteudo.substr(inicio, fim - inicio));
  // Only text after the last CR LF becomes a line, so a file ending in CR LF adds no empty last
  // line and an empty file gives no lines.
  if (inicio < conteudo.size()) linhas.push_back(conteudo.substr(inicio));
  return linhas;
}

// Each test gets its own database, named after the test, with an empty dump folder inside that
// database's folder.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    pasta = db->Pasta() / "despejo";
    fs::create_directories(pasta);
    // The version table is reset to two known rows so that VERSAO.txt has a fixed expected
    // content. The dump writes the 3.3.15 row, not the 3.3.14 one.
    db->Executar("DELETE FROM ZQMTBT22_PARAMETRO_SISTEMA");
    db->Executar("INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA VALUES ('3.3.14', '2023-06-01')");
    db->Executar("INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA VALUES ('3.3.15', '2024-02-01')");
  }
  // This is the session TBackup reads through; the tests inspect its transaction state after a
  // dump.
  TIbxUtils& s() { return db->Sessao(); }

  std::unique_ptr<teste::TBancoTeste> db;
  fs::path pasta;
};

TEST_F(BackupTest, DumpsTheFilteredRowsOfATableLineByLine) {
  // DOBRO is COMPUTED BY and NOTA is a text BLOB. Neither appears in the expected column list,
  // which holds the other ten columns in table order.
  db->Executar(
      "CREATE TABLE T_DESPEJO (ID INTEGER NOT NULL, NOME VARCHAR(60), MARCA CHAR(1), VALOR NUMERIC(18,2), "
      "FATOR NUMERIC(18,9), DIA DATE, MOMENTO TIMESTAMP, HORA TIME, GRANDE BIGINT, DOBRO COMPUTED BY (ID * 2), "
      "NOTA BLOB SUB_TYPE TEXT, TAXA DOUBLE PRECISION)");
  // Row 1 fills every column, including a doubled quote and accented letters in NOME.
  db->Executar(
      "INSERT INTO T_DESPEJO (ID, NOME, MARCA, VALOR, FATOR, DIA, MOMENTO, HORA, GRANDE, NOTA, TAXA) VALUES "
      "(1, 'D''Ávila & Conceição', 'S', 1234.50, 123456789.123456789, '2024-03-15', '2024-03-15 13:45:07', "
      "'08:05:09', 12345678901234, 'nota', 0.1)");
  // Row 2 sets only ID, so every other column must come out as NULL.
  db->Executar("INSERT INTO T_DESPEJO (ID) VALUES (2)");
  // Row 3 covers an empty string, which must stay '' rather than NULL, a negative fraction and the
  // smallest nine-decimal value.
  db->Executar(
      "INSERT INTO T_DESPEJO (ID, NOME, VALOR, FATOR, MOMENTO) VALUES (3, '', -0.05, 0.000000001, "
      "'2024-01-02 00:00:00')");
  // Row 4 fails the filter given to TBackup, so only three lines are expected.
  db->Executar("INSERT INTO T_DESPEJO (ID, NOME) VALUES (4, 'fora do filtro')");

  TBackup backup(s(), "T_DESPEJO", "ID <> 4");
  ASSERT_TRUE(backup.Despejar(pasta)) << backup.MensagemErro();

  // The version file writes its date as day/month/year (2024-02-01 becomes 01/02/2024). Table
  // dates are written month/day/year ('2024-03-15' becomes '03/15/2024').
  EXPECT_EQ(Ler(pasta / "VERSAO.txt"), "3.3.15  - 01/02/2024\r\n");
  const std::string cabeca =
      "INSERT INTO T_DESPEJO (ID, NOME, MARCA, VALOR, FATOR, DIA, MOMENTO, HORA, GRANDE, TAXA) VALUES (";
  // NUMERIC values lose trailing zeros (1234.50 becomes 1234.5) but keep all nine decimals when
  // they are significant. TIME is written as hh:mm:ss. An embedded quote stays doubled.
  const std::vector<std::string> esperadas = {
      // The accented letters as their Windows-1252 bytes.
      cabeca +
          "1, 'D''\xC1vila & Concei\xE7\xE3o', 'S', 1234.5, 123456789.123456789, '03/15/2024', "
          "'03/15/2024 13:45:07', '08:05:09', 12345678901234, 0.1);",
      cabeca + "2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);",
      cabeca + "3, '', NULL, -0.05, 0.000000001, NULL, '01/02/2024 00:00:00', NULL, NULL, NULL);",
  };
  const std::string conteudo = Ler(pasta / "T_DESPEJO.txt");
  EXPECT_EQ(Linhas(conteudo), esperadas);
  // Linhas keeps an unterminated last line with the same text, so this check is what proves the
  // last row also ends in CR LF.
  EXPECT_EQ(conteudo.substr(conteudo.size() - 2), "\r\n");
}

TEST_F(BackupTest, TheDumpReplaysIntoTheSameRows) {
  db->Executar("CREATE TABLE T_ORIGEM (ID INTEGER, NOME VARCHAR(60), FATOR NUMERIC(18,9), MOMENTO TIMESTAMP)");
  // NOME holds a quote, an embedded CR LF and a trailing space. FATOR is the largest 64-bit
  // integer at scale 9. MOMENTO carries four fractional digits. The join at the end matches only
  // if all of these survive the round trip.
  db->Executar(
      "INSERT INTO T_ORIGEM VALUES (1, 'Rua D''Ávila' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'fundos ', "
      "9223372036.854775807, '1999-12-31 23:59:59.9999')");
  // An empty filter dumps every row of the table.
  TBackup backup(s(), "T_ORIGEM", "");
  ASSERT_TRUE(backup.Despejar(pasta)) << backup.MensagemErro();
  // Contagens pairs each dumped table with its row count.
  EXPECT_EQ(backup.Contagens(), (std::vector<std::pair<std::string, int64_t>>{{"T_ORIGEM", 1}}));

  // Read back by the statement reader and run through a prepared INSERT.
  db->Executar("CREATE TABLE T_DESTINO (ID INTEGER, NOME VARCHAR(60), FATOR NUMERIC(18,9), MOMENTO TIMESTAMP)");
  // The file is opened in binary so the CR LF inside the quoted text reaches the reader unchanged.
  std::ifstream in(pasta / "T_ORIGEM.txt", std::ios::binary);
  // The reader pulls bytes through the callback until it returns 0; gcount gives that at end of
  // file. The file's statements name T_ORIGEM, so the reader is told that table, even though the
  // rows are inserted into T_DESTINO.
  TLeitorInsercoes leitor("T_ORIGEM.txt", "T_ORIGEM", {"ID", "NOME", "FATOR", "MOMENTO"}, [&](char* d, size_t n) {
    in.read(d, static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount());
  });
  int linhas = 0;
  // Proxima fills ins and returns false when no statement is left. The values bind to the four
  // placeholders by position, which works because the dump lists the columns in the same order as
  // this INSERT.
  for (TInsercao ins; leitor.Proxima(ins); ++linhas)
    s().ExecutarParametros("INSERT INTO T_DESTINO (ID, NOME, FATOR, MOMENTO) VALUES (?, ?, ?, ?)", ins.valores);
  EXPECT_EQ(linhas, 1);
  // The join counts the source row only if every column compares equal after the round trip.
  EXPECT_EQ(db->Contar("T_ORIGEM O JOIN T_DESTINO D ON D.ID = O.ID AND D.NOME = O.NOME AND D.FATOR = O.FATOR AND "
                       "D.MOMENTO = O.MOMENTO"),
            1);
}

TEST_F(BackupTest, InsideAnOpenTransactionTheDumpSeesItsUncommittedRows) {
  // The transaction is opened on the caller's session and never committed, so the dump must read
  // inside it to see these rows.
  s().IniciarTransacao();
  s().ExecutarSQL(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
      "NU_INSCRICAO_GUIA, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES ('111', '202403151200001230000000000042', "
      "1, 12345678000195, '2024-03-15', 1500.25)");
  // The second row has another identifier and is excluded by the filter.
  s().ExecutarSQL(
      "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES ('222', 'OUTRO')");

  TBackup backup(s(), "ZQMTBG08_GUIA_TOTALIZADORA", "NU_IDENTIFICADOR_ARQUIVO = '202403151200001230000000000042'");
  ASSERT_TRUE(backup.Despejar(pasta)) << backup.MensagemErro();
  // The dump leaves the caller's transaction open, neither committing it nor rolling it back.
  EXPECT_TRUE(s().EmTransacao());
  // Rolling back removes both rows; the file already written is kept for the checks below.
  s().DesfazerTransacao();

  const auto linhas = Linhas(Ler(pasta / "ZQMTBG08_GUIA_TOTALIZADORA.txt"));
  ASSERT_EQ(linhas.size(), 1u);
  // Every column the INSERT did not give is written as NULL, and the 14-digit NU_INSCRICAO_GUIA is
  // written in full.
  EXPECT_EQ(linhas[0],
            "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
            "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, "
            "NU_CEP, SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, "
            "DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES ('111', "
            "'202403151200001230000000000042', 1, 12345678000195, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL, '03/15/2024', NULL, NULL, 1500.25);");
}

TEST_F(BackupTest, WithoutACallerTransactionNoneIsLeftOpenAndAnEmptyTableGivesAnEmptyFile) {
  TBackup backup(s(), "ZQMTBG08_GUIA_TOTALIZADORA", "");
  ASSERT_TRUE(backup.Despejar(pasta)) << backup.MensagemErro();
  // With no transaction in the session beforehand, none remains open after the dump.
  EXPECT_FALSE(s().EmTransacao());
  // A table with no rows gives zero bytes, not even a CR LF.
  EXPECT_EQ(Ler(pasta / "ZQMTBG08_GUIA_TOTALIZADORA.txt"), "");
}

TEST_F(BackupTest, FailsClearlyWhenItCannotWrite) {
  TBackup backup(s(), "ZQMTBG08_GUIA_TOTALIZADORA", "");
  // A missing destination folder is refused and is not created.
  EXPECT_FALSE(backup.Despejar(pasta / "ausente"));
  EXPECT_EQ(backup.MensagemErro(), "Diretório não exite.");
  EXPECT_FALSE(fs::exists(pasta / "ausente"));

  // A folder where the table's file should go: the version file is written, the table's is not.
  fs::create_directory(pasta / "ZQMTBG08_GUIA_TOTALIZADORA.txt");
  EXPECT_FALSE(backup.Despejar(pasta));
  EXPECT_EQ(backup.MensagemErro(), "Erro ao gravar o arquivo " + (pasta / "ZQMTBG08_GUIA_TOTALIZADORA.txt").string());
  EXPECT_TRUE(fs::exists(pasta / "VERSAO.txt"));

  // The same trick on the version file makes the reported message the version file's error.
  fs::remove(pasta / "VERSAO.txt");
  fs::create_directory(pasta / "VERSAO.txt");
  EXPECT_FALSE(backup.Despejar(pasta));
  EXPECT_EQ(backup.MensagemErro(), "Erro ao criar arquivo de versão");
}

TEST_F(BackupTest, ATableThatFailsDoesNotStopTheNextOne) {
  // Built without a table name, the backup covers its own list of tables, which has 24 entries
  // here.
  TBackup backup(s());
  ASSERT_EQ(backup.Tabelas().size(), 24u);
  db->Executar("DROP TABLE ZQMTBG30_REPOSICAO_VAGA");
  // The overall result is false, yet Erros holds only the dropped table's failure and every other
  // table still gets its file.
  EXPECT_FALSE(backup.Despejar(pasta));
  EXPECT_EQ(backup.Erros().size(), 1u);
  EXPECT_NE(backup.MensagemErro().find("ZQMTBG30_REPOSICAO_VAGA"), std::string::npos);
  for (const auto& tabela : backup.Tabelas()) {
    SCOPED_TRACE(tabela);
    EXPECT_EQ(fs::exists(pasta / (tabela + ".txt")), tabela != "ZQMTBG30_REPOSICAO_VAGA");
  }
}

}  // namespace
