// The backup archive and its restore: every table filled with the awkward
// values (quotes, accents, line breaks, trailing blanks, 17-digit integers,
// NUMERIC(18,9), timestamps with ten-thousandths) comes back identical but for
// the restore's own changes; every refused archive leaves all tables as they
// were; a backup of another version validates the links again or marks them;
// the sequences move past the restored keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/Texto.h"
#include "domain/Inconsistencia.h"
#include "files/ExecucaoImportacao.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/Backup.h"
#include "maintenance/TarefaRestauracao.h"
#include "support/BancoTeste.h"
#include "support/ColunasTabela.h"
#include "support/ExecucaoCli.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

// A text with everything a statement's quoting must survive.
const std::string Dificil = "D'\xC3\x81vila & Cia; ''x''\r\nfim  ";

using TColunaTeste = teste::TColunaTabela;

// A value of the column's kind: `n` 1 the awkward one, other numbers plain and
// distinct.
std::string Valor(const TColunaTeste& c, int n) {
  // Slicing these digits to the column's scale gives the fraction; for a BIGINT of scale 9 the
  // result is -123456789.123456789 (18 - 9 integer digits, then 9 fraction digits), the value the
  // identical-restore test looks for.
  const std::string digitos = "123456789123456789";
  switch (c.tipo) {
    case 7:  // SMALLINT
      // With a scale the value is a decimal with that many fraction digits (scale 2 gives 1.12);
      // without one, n * 11 keeps rows 1 and 2 distinct (11 and 22).
      return c.escala ? "1." + digitos.substr(0, c.escala) : std::to_string(n * 11);
    case 8:  // INTEGER
      return c.escala ? "-12345." + digitos.substr(0, c.escala) : std::to_string(n * 123456);
    case 16:  // BIGINT
      if (c.escala) return "-" + digitos.substr(0, 18 - c.escala) + "." + digitos.substr(0, c.escala);
      // Row 1 gets a 17-digit integer, asserted later in the signature.
      return n == 1 ? "12345678901234567" : std::to_string(n);
    case 27:
      return "0.1";
    case 12:
      // Row 1 is a leap day; other rows append n to 2001-01-0, giving 2001-01-02 for row 2.
      return n == 1 ? "2024-02-29" : "2001-01-0" + std::to_string(n);
    case 13:
      return "13:45:07.1230";
    case 35:
      // Row 1 carries four fraction digits of a second, which the restore must keep; the later
      // assertion looks for 23:59:58.1234.
      return n == 1 ? "2024-02-29 23:59:58.1234" : "2001-01-01 00:00:0" + std::to_string(n);
    default:
      // Single-character columns get S on row 1 and one digit otherwise (n % 10, so 2 for row 2).
      if (c.tamanho == 1) return n == 1 ? "S" : std::to_string(n % 10);
      if (n != 1) return std::to_string(n);
      // Row 1 of a wider text column gets the awkward text cut to the column's size with
      // texto::PrefixoUtf8.
      return texto::PrefixoUtf8(Dificil, static_cast<size_t>(c.tamanho));
  }
}

// Every column cast to text by the engine itself (exact decimals and
// fractions), rows sorted.
std::string Assinatura(TIbxUtils& s) {
  // Per table, the signature holds the table name and row count, then one line per row with its
  // columns joined by |, so two databases compare equal only if every value matches.
  std::string tudo;
  for (const auto& t : TBackup::TabelasSistema()) {
    std::string sql = "SELECT ";
    const auto colunas = teste::ColunasDaTabela(s, t);
    for (size_t i = 0; i < colunas.size(); ++i)
      sql += (i ? " || '|' || " : "") + std::string("COALESCE(CAST(") + colunas[i].nome + " AS VARCHAR(600)), '~')";
    auto r = s.AbrirConsulta(sql + " AS L FROM " + t);
    std::vector<std::string> linhas;
    for (; !r->Fim(); r->Proximo()) linhas.push_back(r->Campo(0).AsString());
    // Sorting makes the comparison independent of the order the rows are read back in.
    std::sort(linhas.begin(), linhas.end());
    tudo += t + ":" + std::to_string(linhas.size()) + "\n";
    for (const auto& l : linhas) tudo += l + "\n";
  }
  return tudo;
}

// SetUp fills every system table and writes backup.zip to the test's folder; each test then
// changes the database, restores, and compares signatures.
class RestauracaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<teste::TBancoTeste>(teste::NomeTesteAtual());
    pasta = db->Pasta();
    // Two rows in every table: the awkward values, and NULL wherever allowed;
    // the open movement, which the database keeps to one row, only the first.
    for (const auto& t : TBackup::TabelasSistema()) {
      const auto colunas = teste::ColunasDaTabela(s(), t);
      for (int n : {1, 2}) {
        // The opening table gets only row 1, which is why the count check below expects 1 there
        // and 2 elsewhere.
        if (n == 2 && t == "ZQMTBG01_ABERTURA_RECOLHIMENTO") continue;
        std::string sql = "INSERT INTO " + t + " (";
        std::vector<std::optional<std::string>> valores;
        for (size_t i = 0; i < colunas.size(); ++i) {
          sql += (i ? ", " : "") + colunas[i].nome;
          // Row 2 leaves optional columns NULL, so both the awkward values and NULLs go through
          // backup and restore.
          if (n == 1 || colunas[i].obrigatoria)
            valores.push_back(Valor(colunas[i], n));
          else
            valores.push_back(std::nullopt);
        }
        sql += ") VALUES (";
        for (size_t i = 0; i < colunas.size(); ++i) sql += i ? ", ?" : "?";
        // The values go in as parameters, so their quotes and line breaks reach the database
        // without SQL quoting here; the backup's own INSERT writer is what must quote them.
        s().ExecutarParametros(sql + ")", valores);
      }
    }
    arquivo = pasta / "backup.zip";
    TBackup backup(s());
    ASSERT_TRUE(backup.Gerar(arquivo)) << backup.MensagemErro();
    for (const auto& [tabela, linhas] : backup.Contagens())
      EXPECT_GE(linhas, tabela == "ZQMTBG01_ABERTURA_RECOLHIMENTO" ? 1 : 2) << tabela;
  }
  TIbxUtils& s() { return db->Sessao(); }

  // Runs the restore as the program does; answers the messages shown.
  std::vector<std::string> Restaurar(const fs::path& zip, std::optional<int> respostaVersao = std::nullopt) {
    teste::TMensageiroRoteiro mensagens;
    // The scripted messenger records every message and, when respostaVersao is given, answers
    // questions with it.
    if (respostaVersao) mensagens.Responder(*respostaVersao);
    TTarefaRestauracao tarefa(s(), mensagens, zip);
    detalhe.clear();
    // When Abrir refuses the archive nothing runs, but the messages and Detalhe still carry the
    // reason, which the refusal tests check.
    if (tarefa.Abrir()) {
      teste::TProgressoRoteiro progresso;
      const auto r = TExecucaoImportacao::Executar(tarefa, progresso, s());
      // An error captured by the run is rethrown so it fails the test instead of being ignored.
      if (r.erro) std::rethrow_exception(r.erro);
    }
    detalhe = tarefa.Detalhe();
    std::vector<std::string> textos;
    // Only the first six characters of each message are kept, the code the tests compare.
    for (const auto& m : mensagens.Mensagens()) textos.push_back(m.texto.substr(0, 6));
    return textos;
  }

  std::unique_ptr<teste::TBancoTeste> db;
  fs::path pasta, arquivo;
  std::string detalhe;
};

using Textos = std::vector<std::string>;

TEST_F(RestauracaoTest, EveryTableComesBackIdenticalButForTheRestoresOwnChanges) {
  // What the restore itself changes: no consignee contract, no link consigned
  // or marked for vacancy replacement.
  db->Executar("DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA");
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'N' WHERE IC_CONSIGNADO = 'S'");
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'N' WHERE IC_REPOSICAO_VAGAS = 'S'");
  // The expected signature is taken after making the restore's own changes by hand, so after
  // restoring, the whole database must match it exactly.
  const std::string esperado = Assinatura(s());
  // These assertions make sure the awkward values were really stored, so the final comparison is
  // not passing on plain data.
  ASSERT_NE(esperado.find("12345678901234567"), std::string::npos);
  ASSERT_NE(esperado.find("123456789.123456789"), std::string::npos);
  ASSERT_NE(esperado.find("23:59:58.1234"), std::string::npos);

  // Altered after the backup: rows gone, changed and added.
  db->Executar("DELETE FROM ZQMTBG02_EMPRESA");
  db->Executar("UPDATE ZQMTBG03_EMPREGADO SET NO_EMPREGADO = 'outro'");
  db->Executar("INSERT INTO ZQMTBT15_DIA_UTIL (DT_UTIL) VALUES ('2030-01-02')");

  // Restoring over the altered data must undo the deletion, the renamed employees and the added
  // working day.
  EXPECT_EQ(Restaurar(arquivo), Textos{"990255"});  // same version: no question
  EXPECT_EQ(detalhe, "");
  EXPECT_EQ(Assinatura(s()), esperado);
  // No transaction may be left open after the restore.
  EXPECT_FALSE(s().EmTransacao());
}

TEST_F(RestauracaoTest, ARefusedArchiveLeavesEveryTableAsItWas) {
  // The archive's entries, to build the faulty ones from.
  std::vector<std::pair<std::string, std::string>> entradas;
  {
    TArquivoZip zip(arquivo);
    // Each entry is read whole, with 1 << 24 bytes as the read limit.
    for (const auto& e : zip.Entradas()) entradas.emplace_back(e.nome, zip.LerTudo(e, 1 << 24));
  }
  // montar writes a changed copy of the entries to files and zips them under the given password,
  // so each faulty archive differs from the good one by one change.
  const auto montar = [&](const std::string& nome, auto alterar, const std::string& senha = TArquivoZip::Senha) {
    auto copia = entradas;
    alterar(copia);
    const fs::path dir = pasta / nome;
    fs::create_directories(dir);
    std::vector<TArquivoZip::TArquivoOrigem> origens;
    int i = 0;
    for (const auto& [n, conteudo] : copia) {
      // Files are numbered rather than named after their entries, so two entries with the same
      // name do not overwrite each other on disk.
      const fs::path f = dir / std::to_string(i++);
      std::ofstream(f, std::ios::binary) << conteudo;
      origens.push_back({n, f});
    }
    const fs::path zip = pasta / (nome + ".zip");
    TArquivoZip::Gravar(zip, origens, senha);
    return zip;
  };
  using E = std::vector<std::pair<std::string, std::string>>;
  const auto nada = [](E&) {};
  const auto entrada = [](E& e, const std::string& nome) -> std::string& {
    // A reference is returned so callers edit the entry in the copy in place.
    return std::find_if(e.begin(), e.end(), [&](const auto& p) { return p.first == nome; })->second;
  };
  const std::string bytes = teste::LerArquivo(arquivo);
  const fs::path naoZip = pasta / "nao.zip", truncado = pasta / "truncado.zip", crc = pasta / "crc.zip";
  std::ofstream(naoZip, std::ios::binary) << "INSERT INTO ZQMTBG02_EMPRESA (NU_INSCRICAO) VALUES (1);\r\n";
  // Half the bytes of a good archive make the truncated one.
  std::ofstream(truncado, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::string alterado = bytes;
  // One byte a third of the way in is flipped, so the archive keeps its length but its contents no
  // longer match what was stored.
  alterado[bytes.size() / 3] = static_cast<char>(alterado[bytes.size() / 3] ^ 0x5A);
  std::ofstream(crc, std::ios::binary) << alterado;

  const struct {
    std::string caso;
    fs::path zip;
    std::string detalhe;  // a part of it
    // Every refusal expects the same single message by default; each case adds a fragment its
    // detail must contain.
    std::string mensagem = "990104";
  } casos[] = {
      {"not a zip", naoZip, "não é um arquivo ZIP"},
      {"wrong password", montar("senha", nada, "outra"), "VERSAO.txt"},
      {"truncated", truncado, ""},
      {"CRC error", crc, ""},
      {"no VERSAO.txt", montar("semversao", [](E& e) { e.erase(e.begin()); }), "não tem o arquivo VERSAO.txt"},
      {"missing entry", montar("falta", [](E& e) { e.pop_back(); }), "não tem o arquivo ZQMTBG21_EMPREGADO_HMLGO.txt"},
      {"duplicate entry",
       montar("dupla",
              [](E& e) {
                // A second copy of entry 3's content under a name that differs only in letter case
                // is expected to be refused as appearing more than once.
                e.push_back({"zqmtbg03_empregado.TXT", e[3].second});
              }),
       "mais de uma vez"},
      {"unknown entry",
       montar("estranha",
              [](E& e) {
                e.push_back({"leia.txt", ""});
              }),
       "entrada desconhecida"},
      {"DELETE line",
       montar("delete", [&](E& e) { entrada(e, "ZQMTBG03_EMPREGADO.txt") += "DELETE FROM ZQMTBG02_EMPRESA;\r\n"; }),
       "ZQMTBG03_EMPREGADO.txt, linha 4: esperava INSERT e encontrou \"DELETE\""},
      {"another table",
       montar("outra",
              [&](E& e) {
                // An INSERT into another table, placed inside this table's file, is refused.
                entrada(e, "ZQMTBG03_EMPREGADO.txt") += "INSERT INTO ZQMTBG02_EMPRESA (NU_INSCRICAO) VALUES (9);\r\n";
              }),
       "inserção em outra tabela (ZQMTBG02_EMPRESA)"},
      {"unknown column",
       montar("coluna",
              [&](E& e) {
                auto& t = entrada(e, "ZQMTBG03_EMPREGADO.txt");
                t = texto::Substituir(t, "NO_EMPREGADO", "NO_INEXISTENTE");
              }),
       "coluna desconhecida: NO_INEXISTENTE"},
      {"value the column cannot take",
       montar("valor",
              [&](E& e) {
                auto& t = entrada(e, "ZQMTBG03_EMPREGADO.txt");
                t = texto::Substituir(t, "12345678901234567", "'doze'");
              }),
       "ZQMTBG03_EMPREGADO.txt, linha 1"},
  };
  const std::string antes = Assinatura(s());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Restaurar(c.zip), Textos{c.mensagem}) << detalhe;
    // An empty fragment is always found, so the truncated and CRC cases check only the message and
    // the unchanged tables.
    EXPECT_NE(detalhe.find(c.detalhe), std::string::npos) << detalhe;
    // Each refusal must leave the same signature as before all cases, so no partly restored table
    // survives.
    EXPECT_EQ(Assinatura(s()), antes);
    EXPECT_FALSE(s().EmTransacao());
  }

  // A table that gained a column since the backup: 990479.
  db->Executar("ALTER TABLE ZQMTBG03_EMPREGADO ADD NU_NOVA INTEGER");
  const std::string comColuna = Assinatura(s());
  // The archive has no values for the new column, so it is refused with another message and the
  // table keeps its new shape.
  EXPECT_EQ(Restaurar(arquivo), Textos{"990479"});
  EXPECT_NE(detalhe.find("falta a coluna NU_NOVA"), std::string::npos) << detalhe;
  EXPECT_EQ(Assinatura(s()), comColuna);
}

TEST_F(RestauracaoTest, AnArchiveOfThousandsOfColumnOrdersCostsOnePreparedStatementPerTable) {
  // The archive's entries, the inconsistency table's file replaced by 3,000
  // rows, each naming the columns in an order of its own.
  const std::string tabela = "ZQMTBG18_INCONSISTENCIA_ARQUIVO";
  const auto colunas = TBackup::ColunasArmazenadas(s(), tabela);
  // With at least seven columns there are at least 5,040 orders, more than the 3,000 rows, so
  // next_permutation never wraps and every row names its columns in a different order.
  ASSERT_GE(colunas.size(), 7u);  // 7! = 5,040 orders
  constexpr int Linhas = 3000;
  std::string linhas;
  std::vector<size_t> ordem(colunas.size());
  for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
  for (int n = 1; n <= Linhas; ++n) {
    std::string nomes, valores;
    for (size_t i = 0; i < ordem.size(); ++i) {
      const std::string& c = colunas[ordem[i]];
      nomes += (i ? ", " : "") + c;
      valores += i ? ", " : "";
      // NU_INCONSISTENCIA is n, unique per row; the last branch writes n * 20 plus the column's
      // index in colunas, so a value shows which column it was bound to whatever its place in the
      // row (n = 1, index 4 gives 24).
      if (c == "NU_INCONSISTENCIA")
        valores += std::to_string(n);
      else if (c == "NU_ARQUIVO")
        valores += std::to_string(n % 5 + 1);
      else if (c == "CO_REGISTRO")
        valores += std::to_string(n % 90 + 10);
      else if (c.substr(0, 3) == "DT_")
        valores += "NULL";
      else
        valores += std::to_string(n * 20 + static_cast<int>(ordem[i]));
    }
    linhas += "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ");\r\n";
    std::next_permutation(ordem.begin(), ordem.end());
  }
  const fs::path dir = pasta / "ordens";
  fs::create_directories(dir);
  std::vector<TArquivoZip::TArquivoOrigem> origens;
  {
    TArquivoZip zip(arquivo);
    for (const auto& e : zip.Entradas()) {
      const fs::path f = dir / e.nome;
      // Only the inconsistency table's entry is replaced; every other entry is copied as read.
      std::ofstream(f, std::ios::binary) << (e.nome == TBackup::ArquivoTabela(tabela) ? linhas
                                                                                      : zip.LerTudo(e, 1 << 24));
      origens.push_back({e.nome, f});
    }
  }
  const fs::path ordens = pasta / "ordens.zip";
  TArquivoZip::Gravar(ordens, origens);

  // The plain archive first: what the restore prepares for itself.
  ASSERT_EQ(Restaurar(arquivo), Textos{"990255"}) << detalhe;
  // The plain archive's prepared-statement count is the baseline; restoring 3,000 distinct column
  // orders may add at most one more.
  const size_t preparados = s().QuantidadePreparados();
  ASSERT_EQ(Restaurar(ordens), Textos{"990255"}) << detalhe;
  EXPECT_LE(s().QuantidadePreparados(), preparados + 1);
  EXPECT_EQ(db->Contar(tabela), Linhas);
  const size_t linhaErro =
      static_cast<size_t>(std::find(colunas.begin(), colunas.end(), "NU_LINHA_ERRO") - colunas.begin());
  // Every row must hold NU_INCONSISTENCIA * 20 plus NU_LINHA_ERRO's index, proving the values
  // followed their names through every reordering.
  EXPECT_EQ(db->Contar(tabela + " WHERE NU_LINHA_ERRO = NU_INCONSISTENCIA * 20 + " + std::to_string(linhaErro)),
            Linhas);
}

TEST_F(RestauracaoTest, ABackupOfAnotherVersionIsValidatedAgainOrMarkedForValidation) {
  // The backup's version text differs from the database's.
  db->Executar("INSERT INTO ZQMTBT22_PARAMETRO_SISTEMA VALUES ('3.3.16', '2030-01-01')");
  // Links the validation loads (a known movement code), taking part.
  db->Executar(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, IC_VALIDACAO_VINCULO = 'N', "
      "CO_MOVIMENTACAO = (SELECT MIN(CO_MOVIMENTACAO) FROM ZQMTBT07_TIPO_MOVIMENTACAO)");
  {
    TBackup backup(s());
    ASSERT_TRUE(backup.Gerar(arquivo)) << backup.MensagemErro();
  }
  // Deleted after the backup, so the database no longer matches the version the archive carries
  // and the restore asks the version question.
  db->Executar("DELETE FROM ZQMTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '3.3.16'");

  // No: every link marked for validation, none taking part.
  EXPECT_EQ(Restaurar(arquivo, ui::ResultadoNao), (Textos{"990477", "990255"}));

  // Both link rows SetUp inserted end marked for validation with movement state 0.
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 0"),
            2);

  // Yes: validated again; the made-up links fail and are recorded as closing
  // inconsistencies, replacing the restored ones of that kind.
  EXPECT_EQ(Restaurar(arquivo, ui::ResultadoSim), (Textos{"990477", "990478"}));
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 0"),
            2);
  EXPECT_GE(db->Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
}

TEST_F(RestauracaoTest, TheSequencesMovePastTheRestoredKeys) {
  // Keys are pushed far past their current values before the backup, so the sequences must be
  // moved past them after the restore or new rows would take keys already in use.
  db->Executar("UPDATE ZQMTBG18_INCONSISTENCIA_ARQUIVO SET NU_INCONSISTENCIA = NU_INCONSISTENCIA + 5000000");
  db->Executar(
      "UPDATE ZQMTBG19_RESPONSAVEL_HMLGO SET NU_IDENTIFICADOR_ARQUIVO = '7000000' WHERE "
      "NU_IDENTIFICADOR_ARQUIVO = '2'");
  {
    TBackup backup(s());
    ASSERT_TRUE(backup.Gerar(arquivo)) << backup.MensagemErro();
  }
  ASSERT_EQ(Restaurar(arquivo), Textos{"990255"}) << detalhe;

  // A new inconsistency and a new identification-key file take fresh keys.
  TInconsistencia inconsistencia(s());
  TDadosInconsistencia dados;
  dados.numeroMensagem = 144;
  // The new inconsistency must be saved, meaning the key it takes does not clash with the restored
  // ones.
  EXPECT_EQ(inconsistencia.Gravar(dados, 1), TInconsistencia::GravacaoOk);
  // GEN_ID with step 1 advances the sequence and returns the new value, which must lie above the
  // restored key 7000000.
  const int64_t seq =
      s().AbrirConsulta("select GEN_ID(S_ZQMTBG19_RESPONSAVEL_HMLGO, 1) AS SEQ FROM RDB$DATABASE")->Campo(0).AsInt64();
  EXPECT_GT(seq, 7000000);
  // That value must then insert without a key clash.
  EXPECT_NO_THROW(db->Executar("INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('" +
                               std::to_string(seq) + "')"));
}

// A backup made before the database kept the open movement and the responsible
// single, holding two of each: the restore keeps one of each (the first
// opening, the responsible it names, the other responsibles as the
// responsible's save leaves them) instead of failing on the keys.
TEST(RestauracaoUnicos, TwoOpeningsAndTwoResponsiblesOfAnOlderBackupAreReconciled) {
  teste::TBancoTeste antigo(teste::NomeTesteAtual() + "_antigo");
  // Dropping the two unique indexes lets the old database hold two openings and two responsibles.
  antigo.Executar("DROP INDEX UK_ZQMTBG01_ABERTURA");
  antigo.Executar("DROP INDEX UK_ZQMTBG02_RESPONSAVEL");
  for (const char* sql :
       {"INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL SO', 'R')",
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 98765432000198, 'RESPONSAVEL E EMPREGADOR', 'A')",
        "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 44556677000186, 'LOJA', 'E')",
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
        "VALUES (1, 98765432000198, '2024-04-10')",
        "INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
        "VALUES (1, 11222333000181, '2024-04-12')"})
    antigo.Executar(sql);
  const fs::path zip = antigo.Pasta() / "antigo.zip";
  {
    TBackup backup(antigo.Sessao());
    ASSERT_TRUE(backup.Gerar(zip)) << backup.MensagemErro();
  }

  teste::TBancoTeste novo(teste::NomeTesteAtual() + "_novo");
  TArquivoZip arquivo(zip);
  TBackup backup(novo.Sessao());
  // The restore is run through TBackup directly, without the task or messages.
  ASSERT_TRUE(backup.Restaurar(arquivo, false)) << backup.MensagemErro();
  EXPECT_TRUE(backup.Reconciliou());
  EXPECT_EQ(novo.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(novo.Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = 98765432000198 AND DT_PAGAMENTO = "
                        "'2024-04-10'"),
            1);
  // One responsible remains, the company the first opening names (state A); the other responsible
  // (state R) is gone and the plain company (state E) is kept.
  EXPECT_EQ(novo.Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
  EXPECT_EQ(novo.Contar("ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 98765432000198 AND IC_ESTADO_EMPRESA = 'A'"), 1);
  EXPECT_EQ(novo.Contar("ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181"), 0);
  EXPECT_EQ(novo.Contar("ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = 44556677000186 AND IC_ESTADO_EMPRESA = 'E'"), 1);
  // The reported counts describe what was kept after reconciling, 2 companies and 1 opening, not
  // the archive's 3 and 2.
  for (const auto& [tabela, linhas] : backup.Contagens()) {
    if (tabela == "ZQMTBG02_EMPRESA") {
      EXPECT_EQ(linhas, 2);
    }
    if (tabela == "ZQMTBG01_ABERTURA_RECOLHIMENTO") {
      EXPECT_EQ(linhas, 1);
    }
  }
}

}  // namespace
