// What the payroll import stores: every row of a small file checked column by
// column against the record, a re-import of the same links, load failures and
// cancels that leave the database as it was, the generator's files (clean and
// with each named fault), the post-import reset and the result handling of the
// run.
#include <gtest/gtest.h>

#include <atomic>

#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "core/domain/Cenario.h"
#include "core/files/CenarioFolha.h"
#include "domain/Inconsistencia.h"
#include "files/ArqFolha.h"
#include "files/ExecucaoImportacao.h"
#include "files/TarefaFolha.h"
#include "persistence/Utilitarios.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"
#include "support/TabelasDominio.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;
using A = TArquivo;
using U = TUtilitarios;

namespace {

using TLinhas = std::vector<std::string>;

// The base file with two complement records for worker A2 (option 10/2014,
// rescission 11/2022): after its "40", a "43" of 12/2021 and 01/2022 and a "44"
// of 01/2022.
TLinhas BaseComComplementos() {
  // Index 3 is worker A2's "40". Both complements are inserted at index 4, so the second insertion
  // pushes the first one down: the order becomes "40", then complement 1 ("43"), then complement 2
  // ("44").
  TLinhas l = FolhaBase(2, 4, 1, false);
  const std::string a2 = l[3];
  l.insert(l.begin() + 4, Complemento(a2, 2, {{"202201", 250}}));
  l.insert(l.begin() + 4, Complemento(a2, 1, {{"202112", 500}, {"202201", 1000}}));
  return l;
}

// Each test has its own database, prepared by PrepararEdicaoFolha before the import.
class CargaFolha : public ::testing::Test {
 protected:
  TBancoTeste db{NomeTesteAtual()};
  void SetUp() override { PrepararEdicaoFolha(db); }

  // Sums the rows of every domain table; 0 means an import left nothing behind.
  int ContarDominio() {
    int n = 0;
    for (const char* t : teste::TabelasDominio) n += db.Contar(t);
    return n;
  }
  // Runs the query, expects exactly one row, and returns the result positioned on it for reading
  // columns.
  PResultado Linha(const std::string& sql) {
    auto r = db.Sessao().AbrirConsulta(sql);
    EXPECT_EQ(r->QuantidadeRegistros(), 1) << sql;
    return r;
  }
};

// Builds the WHERE clause for a link from its worker record: inscription type at byte 3,
// inscription at 4-17, PIS at 33-43, admission date at 44-51 and category at 52-53. The numbers go
// through to_string, so their leading zeros are dropped.
std::string FiltroChave(const std::string& l) {
  return "NU_TIPO_INSO_EMPRA = " + A::Campo(l, 3, 1) +
         " AND NU_INSCRICAO = " + std::to_string(A::CampoNumero(l, 4, 14)) +
         " AND NU_PIS = " + std::to_string(A::CampoNumero(l, 33, 11)) +
         " AND NU_CATEGORIA = " + std::to_string(A::CampoInteiro(l, 52, 2)) +
         " AND DT_ADMISSAO_VINCULO = " + U::SQLData(A::CampoData(l, 44), true);
}

// "" for a field of zeros, else the field: how the digit texts are stored.
std::string OuVazio(const std::string& l, int inicio, int tamanho) {
  // For example, "0000000" gives "" while "0012345" stays "0012345", with its leading zeros kept.
  const std::string c = A::Campo(l, inicio, tamanho);
  return U::TextoParaInt64(c) == 0 ? std::string() : c;
}

// Every expected value is read from the imported lines with the same field functions, so the test
// follows whatever the base file contains.
TEST_F(CargaFolha, StoresEveryRecordColumnByColumn) {
  const TLinhas l = BaseComComplementos();
  bool importou = false;
  // ImportarFolha returns the inconsistencies read back; an empty list with importou set means the
  // file was stored.
  EXPECT_TRUE(ImportarFolha(db, l, &importou).empty());
  ASSERT_TRUE(importou);

  // The responsible and the payment date.
  auto abertura = Linha("SELECT * FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  EXPECT_EQ(abertura->Campo("NU_TIPO_INSO_EMPRA").AsInteger(), A::CampoInteiro(l[0], 55, 1));
  EXPECT_EQ(abertura->Campo("NU_INSCRICAO").AsInt64(), A::CampoNumero(l[0], 56, 14));
  EXPECT_EQ(abertura->Campo("DT_PAGAMENTO").AsData(), datas::CodificarData(2024, 3, 22));

  // Employers: the responsible is employer A, which becomes "A"; B is "E".
  for (const size_t i : {size_t{1}, size_t{6}}) {
    const std::string& e = l[i];
    SCOPED_TRACE(i + 1);
    auto r = Linha("SELECT * FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + A::Campo(e, 3, 1) +
                   " AND NU_INSCRICAO = " + std::to_string(A::CampoNumero(e, 4, 14)));
    EXPECT_EQ(r->Campo("IC_ESTADO_EMPRESA").AsString(), i == 1 ? "A" : "E");
    EXPECT_EQ(r->Campo("NO_RAZAO_SOCIAL").AsString(), A::CampoTexto(e, 54, 40));
    EXPECT_EQ(r->Campo("DE_LOGRADOURO").AsString(), A::CampoTexto(e, 94, 50));
    EXPECT_EQ(r->Campo("NO_BAIRRO").AsString(), A::CampoTexto(e, 144, 20));
    EXPECT_EQ(r->Campo("NU_CEP").AsInt64(), A::CampoNumero(e, 164, 8));
    EXPECT_EQ(r->Campo("NO_LOCALIDADE").AsString(), A::CampoTexto(e, 172, 20));
    EXPECT_EQ(r->Campo("SG_UF").AsString(), A::CampoTexto(e, 192, 2));
    EXPECT_EQ(r->Campo("NU_DDD").AsInteger(), A::CampoInteiro(e, 194, 4));
    EXPECT_EQ(r->Campo("NU_TELEFONE").AsInteger(), A::CampoInteiro(e, 198, 8));
    EXPECT_EQ(r->Campo("NU_IBGE").AsInteger(), A::CampoInteiro(e, 206, 7));
    EXPECT_EQ(r->Campo("NU_SIMPLES").AsInteger(), A::CampoInteiro(e, 213, 1));
    EXPECT_EQ(r->Campo("NU_INSS").AsInteger(), A::CampoInteiro(e, 214, 3));
  }
  auto responsavel = Linha(
      "SELECT NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO FROM ZQMTBG02_EMPRESA WHERE "
      "IC_ESTADO_EMPRESA = 'A'");
  EXPECT_EQ(responsavel->Campo("NO_CONTATO").AsString(), A::CampoTexto(l[0], 100, 20));
  EXPECT_EQ(responsavel->Campo("CO_ENDERECO_VIRTUAL_CONTATO").AsString(), A::CampoTexto(l[0], 232, 60));
  // Exactly two employers, so the responsible was not stored as a separate third company.
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 2);

  // Workers, links and rescission rows.
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 4);
  // Indexes 2, 3, 7 and 8 are the workers: A1, A2, B1 and B2.
  for (const size_t i : {size_t{2}, size_t{3}, size_t{7}, size_t{8}}) {
    const std::string& w = l[i];
    SCOPED_TRACE(i + 1);
    auto t = Linha("SELECT * FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(A::CampoNumero(w, 33, 11)));
    EXPECT_EQ(t->Campo("NO_EMPREGADO").AsString(), A::CampoTexto(w, 54, 70));
    EXPECT_EQ(t->Campo("NU_CTPS").AsString(), OuVazio(w, 124, 7));
    EXPECT_EQ(t->Campo("NU_SERIE_CTPS").AsString(), OuVazio(w, 131, 5));
    EXPECT_EQ(t->Campo("IC_SEXO").AsInteger(), A::CampoInteiro(w, 136, 1));
    EXPECT_EQ(t->Campo("NU_GRAU_INSTRUCAO").AsInteger(), A::CampoInteiro(w, 137, 2));
    EXPECT_EQ(t->Campo("DT_NASCIMENTO").AsData(), A::CampoData(w, 139));
    EXPECT_EQ(t->Campo("NU_INSCRICAO_CPF").AsString(), OuVazio(w, 275, 11));

    auto v = Linha("SELECT * FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + FiltroChave(w));
    EXPECT_EQ(v->Campo("NU_TIPO_INSO_TMDR").AsInteger(), A::CampoInteiro(w, 18, 1));
    EXPECT_EQ(v->Campo("NU_INSCRICAO_TMDR").AsInt64(), A::CampoNumero(w, 19, 14));
    EXPECT_EQ(v->Campo("QT_HORAS_TRBS_SMNA").AsInteger(), A::CampoInteiro(w, 147, 2));
    EXPECT_EQ(v->Campo("CO_CBO").AsString(), A::Campo(w, 149, 6));
    EXPECT_EQ(v->Campo("DT_OPCAO").AsData(), A::CampoData(w, 155));
    EXPECT_EQ(v->Campo("CO_MOVIMENTACAO").AsString(), A::Campo(w, 163, 2));
    EXPECT_EQ(v->Campo("DT_MOVIMENTACAO_VINCULO").AsData(), A::CampoData(w, 165));
    EXPECT_EQ(v->Campo("CO_SAQUE").AsString(), A::CampoTexto(w, 173, 3));
    EXPECT_EQ(v->Campo("IC_AVISO_PREVIO").AsInteger(), A::CampoInteiro(w, 176, 1));
    EXPECT_EQ(v->Campo("DT_INICIO_AVISO_PRVO").AsData(), A::CampoData(w, 177));
    // The link's replacement, movement and consigned marks get fixed values on import, whatever
    // the file holds.
    EXPECT_EQ(v->Campo("IC_REPOSICAO_VAGAS").AsString(), "N");
    EXPECT_EQ(v->Campo("IC_ESTADO_MOVIMENTO").AsInteger(), 0);
    EXPECT_EQ(v->Campo("NU_BANCO_CONTA").AsString(), OuVazio(w, 286, 3));
    EXPECT_EQ(v->Campo("NU_AGENCIA_CONTA").AsString(), OuVazio(w, 289, 4));
    EXPECT_EQ(v->Campo("NU_CONTA_BANCARIA").AsString(), OuVazio(w, 293, 13));
    EXPECT_EQ(v->Campo("IC_CONSIGNADO").AsString(), "N");

    auto r = Linha("SELECT * FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " + FiltroChave(w));
    EXPECT_EQ(r->Campo("DT_DISSIDIO").AsData(), A::CampoData(w, 186));
    EXPECT_DOUBLE_EQ(r->Campo("VR_DISSIDIO").AsFloat(), A::CampoValor(w, 194));
    EXPECT_DOUBLE_EQ(r->Campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat(), A::CampoValor(w, 209));
    EXPECT_DOUBLE_EQ(r->Campo("VR_REMUNERACAO_RESCISAO").AsFloat(), A::CampoValor(w, 224));
    EXPECT_DOUBLE_EQ(r->Campo("VR_AVISO_PREVIO").AsFloat(), A::CampoValor(w, 239));
    const std::string pensao = A::Campo(w, 254, 1);
    EXPECT_EQ(r->Campo("IC_TIPO_PNSO_ALMNA").AsString(), pensao);
    // The pension type picks the source. "V" reads a 15-digit amount at 260. "P" reads a
    // percentage in hundredths at 255: 01250 is 12.50. Any other type gives 0.
    EXPECT_DOUBLE_EQ(r->Campo("VR_PENSAO_ALMNA").AsFloat(), pensao == "V"   ? A::CampoValor(w, 260)
                                                            : pensao == "P" ? A::CampoInteiro(w, 255, 5) / 100.0
                                                                            : 0.0);
    const double saldo = A::CampoValor(w, 306);
    EXPECT_DOUBLE_EQ(r->Campo("VR_SALDO_RESCISORIO").AsFloat(), saldo);
    // An informed balance greater than 0 marks its origin "E"; otherwise the origin is "N".
    EXPECT_EQ(r->Campo("IC_ORIGEM_SALDO_RESCISORIO").AsString(), saldo > 0 ? "E" : "N");
    // Only A2 has complements: 40,00 + 4,00, 80,00 + 8,00 and 20,00 + 2,00.
    if (i == 3)
      EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_CMPLO_SALDO").AsFloat(), 154.00);
    else
      EXPECT_TRUE(r->Campo("VR_DEPOSITO_CMPLO_SALDO").IsNull());
  }

  // The complement rows of A2 are sorted by complement number and then by competence, the order of
  // the expected table.
  auto c = db.Sessao().AbrirConsulta(
      "SELECT NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO FROM "
      "ZQMTBG07_COMPLEMENTO_SALDO WHERE " +
      FiltroChave(l[3]) + " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA");
  struct Esperado {
    int numero, ano, mes;
    double remuneracao, deposito;
  };
  // In these cases each deposit is 8.8% of its remuneration: 500 gives 44.00, 1000 gives 88.00 and
  // 250 gives 22.00. Their sum, 154.00, is the link's VR_DEPOSITO_CMPLO_SALDO.
  const Esperado esperados[] = {{1, 2021, 12, 500, 44.00}, {1, 2022, 1, 1000, 88.00}, {2, 2022, 1, 250, 22.00}};
  ASSERT_EQ(c->QuantidadeRegistros(), 3);
  for (const auto& e : esperados) {
    EXPECT_EQ(c->Campo("NU_COMPLEMENTO").AsInteger(), e.numero);
    EXPECT_EQ(c->Campo("AA_COMPETENCIA").AsInteger(), e.ano);
    EXPECT_EQ(c->Campo("MM_COMPETENCIA").AsInteger(), e.mes);
    EXPECT_DOUBLE_EQ(c->Campo("VR_REMUNERACAO").AsFloat(), e.remuneracao);
    EXPECT_DOUBLE_EQ(c->Campo("VR_DEPOSITO").AsFloat(), e.deposito);
    // The rows must arrive in the same order as the expected entries, since each iteration
    // compares and then moves on.
    c->Proximo();
  }
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 3);
}

// After the first import, the link of A2 is given state that a second import of the same link must
// reset or replace. The second file keeps the same four links.
TEST_F(CargaFolha, ReimportingUpdatesTheLinksAndReplacesWhatDependsOnThem) {
  TLinhas l = BaseComComplementos();
  ASSERT_TRUE(ImportarFolha(db, l).empty());
  const std::string a2 = FiltroChave(l[3]);
  // What the link gained since: a movement, a pending mark, a cadastral change,
  // a loaded account, another complement and a stale total.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, IC_VALIDACAO_VINCULO = 'S' WHERE " +
              a2);
  // Each insert copies the key columns from A2's link row, so the new rows belong to exactly that
  // link.
  db.Executar(
      "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) SELECT "
      "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 406, 'N', 1 FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      a2);
  db.Executar(
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) SELECT "
      "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 7, 1, 900 FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      a2);
  db.Executar(
      "UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 900, IC_ORIGEM_SALDO_RESCISORIO = 'C' "
      "WHERE " +
      a2);
  db.Executar(
      "INSERT INTO ZQMTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 3, 2021, 6, 1, 1 "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      a2);

  // The second file renames A2 and keeps only the "44".
  l[3] = Trocar(l[3], 54, A::EscreverTexto("MARIA NOVA SILVA", 70));
  // Index 4 is complement 1 (the "43"), so only complement 2 (the "44") stays in the file.
  l.erase(l.begin() + 4);
  bool importou = false;
  EXPECT_TRUE(ImportarFolha(db, l, &importou).empty());
  ASSERT_TRUE(importou);

  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), 2);
  // The counts match the first import, so the links, workers and employers were updated rather
  // than duplicated.
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 4);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 4);
  auto t = Linha("SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " +
                 std::to_string(A::CampoNumero(l[3], 33, 11)));
  EXPECT_EQ(t->Campo("NO_EMPREGADO").AsString(), "MARIA NOVA SILVA");
  auto v = Linha("SELECT IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + a2);
  EXPECT_EQ(v->Campo("IC_ESTADO_MOVIMENTO").AsInteger(), 0);
  EXPECT_EQ(v->Campo("IC_VALIDACAO_VINCULO").AsString(), "N");
  // The cadastral change and the loaded account rows are gone, not just unmarked.
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 0);
  // Only the file's complement 2 of 2022 remains; the hand-inserted complement 3 was replaced
  // along with the rest.
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 1);
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 2 AND AA_COMPETENCIA = 2022"), 1);
  // No balance informed: the balance comes from the accounts again, which are gone.
  auto r = Linha(
      "SELECT IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, VR_DEPOSITO_CMPLO_SALDO FROM "
      "ZQMTBG06_INFORMACAO_RESCISAO WHERE " +
      a2);
  EXPECT_EQ(r->Campo("IC_ORIGEM_SALDO_RESCISORIO").AsString(), "N");
  EXPECT_TRUE(r->Campo("VR_SALDO_RESCISORIO").IsNull() || r->Campo("VR_SALDO_RESCISORIO").AsFloat() == 0);
  // The complement total now covers only complement 2: 22.00.
  EXPECT_DOUBLE_EQ(r->Campo("VR_DEPOSITO_CMPLO_SALDO").AsFloat(), 22.00);
}

// A link stored with a complement after the rescission month of the file.
TEST_F(CargaFolha, AComplementStoredAfterTheRescissionRefusesTheWorker) {
  // After the first import, the stored complement 2 is moved to 2023, later than the rescission of
  // 11/2022. The second file drops both complement lines (indexes 4 and 5).
  TLinhas l = BaseComComplementos();
  ASSERT_TRUE(ImportarFolha(db, l).empty());
  db.Executar("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET AA_COMPETENCIA = 2023 WHERE NU_COMPLEMENTO = 2");
  l.erase(l.begin() + 4, l.begin() + 6);
  EXPECT_EQ(Codigos(ImportarFolha(db, l)), std::vector<std::string>{"441@4"});
}

// Nothing of a file whose load fails stays. A database error while a
// complement's deposit is computed (the JAM index table is gone) is a failed
// load (250) on the complement's line, not a missing index (372).
TEST_F(CargaFolha, ADatabaseFailureInAComplementsDepositUndoesEverythingAndRecords250) {
  // Dropping the index table makes the deposit calculation fail inside the load.
  db.Executar("DROP TABLE ZQMTBT17_INDICE_SIMPLIFICADO");
  bool importou = true;
  const auto lidas = ImportarFolha(db, BaseComComplementos(), &importou);
  EXPECT_FALSE(importou);
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0], (TInconsistenciaLida{250, 5, "00", ""}));
  EXPECT_EQ(ContarDominio(), 0);
}

// A rescission row for B1 (index 7) is inserted without its link, so storing that link's own
// rescission row fails.
TEST_F(CargaFolha, ADatabaseFailureInTheLoadUndoesEverythingAndRecords250) {
  const TLinhas l = BaseComComplementos();
  // A rescission row left without its link: the link's own row cannot go in.
  db.Executar(
      "INSERT INTO ZQMTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO) VALUES (" +
      A::Campo(l[7], 3, 1) + ", " + std::to_string(A::CampoNumero(l[7], 4, 14)) + ", " +
      std::to_string(A::CampoNumero(l[7], 33, 11)) + ", " + std::to_string(A::CampoInteiro(l[7], 52, 2)) + ", " +
      U::SQLData(A::CampoData(l[7], 44), true) + ")");
  bool importou = true;
  const auto lidas = ImportarFolha(db, l, &importou);
  EXPECT_FALSE(importou);
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0], (TInconsistenciaLida{250, 8, "00", ""}));
  // The one row left is the hand-inserted one, so everything the import wrote was rolled back.
  EXPECT_EQ(ContarDominio(), 1);
}

// ------------------------------------------------------------ generator

TEST_F(CargaFolha, GeneratorFilesImportWithoutInconsistencies) {
  // The three seeds are imported one after another into the same database, and each adds 40 new
  // links: 40, 80, then 120. The seeds therefore produce disjoint links.
  for (const uint64_t semente : {1u, 2u, 3u}) {
    SCOPED_TRACE(semente);
    TOpcoesFolha o;
    o.empresas = 4;
    o.trabalhadores = 40;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.semente = semente;
    const auto folha = TGeradorFolha::Gerar(o);
    bool importou = false;
    EXPECT_EQ(Codigos(ImportarFolha(db, folha.linhas, &importou)), std::vector<std::string>{});
    EXPECT_TRUE(importou);
    EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 40 * static_cast<int>(semente));
  }
  // The sample of a new program folder.
  bool importou = false;
  // The sample generated for a new program folder must also import with no inconsistencies.
  EXPECT_TRUE(ImportarFolha(db, TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3)).linhas, &importou).empty());
  EXPECT_TRUE(importou);
}

// Each FalhaFolha option maps to the message number it must raise first, at the line the generator
// reports for it. SemAsterisco and LinhaCurta share 211.
TEST_F(CargaFolha, EachPlantedFaultGivesItsCodeOnItsLine) {
  struct Caso {
    FalhaFolha falha;
    int numero;
  };
  const Caso casos[] = {
      {FalhaFolha::CnpjInvalido, 21},
      {FalhaFolha::PisInvalido, 109},
      {FalhaFolha::ForaDeOrdem, 232},
      {FalhaFolha::SemAsterisco, 211},
      {FalhaFolha::TrabalhadorDuplicado, 359},
      {FalhaFolha::EmpresaDuplicada, 386},
      {FalhaFolha::TipoRegistroInvalido, 113},
      {FalhaFolha::DataInvalida, 212},
      {FalhaFolha::SemTrailer, 385},
      {FalhaFolha::LinhaCurta, 211},
      {FalhaFolha::PagamentoForaDoEdital, 201},
      {FalhaFolha::NomeAcentuado, 93},
  };
  // The table must cover every option TodasFalhas offers, so adding an option without a case fails
  // here.
  ASSERT_EQ(std::size(casos), TGeradorFolha::TodasFalhas().size());
  for (const auto& c : casos) {
    SCOPED_TRACE(TGeradorFolha::NomeFalha(c.falha));
    TOpcoesFolha o;
    o.empresas = 3;
    o.trabalhadores = 12;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.falhas = {c.falha};
    const auto folha = TGeradorFolha::Gerar(o);
    bool importou = true;
    const auto lidas = Codigos(ImportarFolha(db, folha.linhas, &importou));
    EXPECT_FALSE(importou);
    ASSERT_FALSE(lidas.empty());
    // Only the first inconsistency is checked; later ones may follow from the same planted
    // problem.
    EXPECT_EQ(lidas.front(), std::to_string(c.numero) + "@" + std::to_string(folha.falhas.at(0).linha));
    // A refused file leaves every domain table empty.
    EXPECT_EQ(ContarDominio(), 0);
  }
}

// ------------------------------------------------------------- the run

// Cancels once the loading has stored a given number of records.
class TProgressoCancelaNaCarga : public TProgressoRoteiro {
 public:
  // Counts advances only after the marker EtapaEmAndamento(3) has been seen, and requests the
  // cancel when the count reaches apos_.
  explicit TProgressoCancelaNaCarga(int apos) : apos_(apos) {}
  void MarcarEtapa(int n) override {
    if (n == ui::EtapaEmAndamento(3)) carregando_ = true;
    TProgressoRoteiro::MarcarEtapa(n);
  }
  void AvancarProgresso(bool estender) override {
    TProgressoRoteiro::AvancarProgresso(estender);
    // The cancel is requested exactly once, when the count equals apos_; later advances increment
    // past it.
    if (carregando_ && ++carregados_ == apos_) SolicitarCancelamento();
  }

 private:
  int apos_;
  std::atomic<bool> carregando_{false};
  int carregados_ = 0;
};

// With 60 workers and a cancel after 40 loaded records, the run is cancelled in the middle of the
// load. No row, no message and no open transaction may remain.
TEST_F(CargaFolha, CancellingDuringTheLoadLeavesNoRow) {
  TOpcoesFolha o;
  o.empresas = 3;
  o.trabalhadores = 60;
  o.anoEdital = 2024;
  o.mesEdital = 3;
  const auto folha = TGeradorFolha::Gerar(o);
  TMensageiroRoteiro mensageiro;
  TTarefaFolha tarefa(db.Sessao(), mensageiro, GravarFolha(folha.linhas));
  TProgressoCancelaNaCarga progresso(40);
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_TRUE(r.cancelado);
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(ContarDominio(), 0);
  EXPECT_TRUE(mensageiro.Mensagens().empty());
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// A cancel that comes once the load is committed (the user presses Cancelar
// while the tree is rebuilt) is refused: the file is reported as loaded, as it
// is. The tree rebuild advances the import's progress without resetting its
// total.
TEST_F(CargaFolha, ACancelAfterTheCommitIsRefusedAndTheFileIsReportedLoaded) {
  // An employer already exists before the import, so the run starts from a database that is not
  // empty.
  InserirEmpresa(db, 1, CnpjA, "R", "ESCRITORIO RESPONSAVEL");
  const TLinhas l = BaseComComplementos();
  TMensageiroRoteiro mensageiro;
  TTarefaFolha tarefa(db.Sessao(), mensageiro, GravarFolha(l));
  TProgressoRoteiro progresso;
  bool recusado = false;
  int64_t totalAntes = -1;
  bool arvoreMontada = false;
  // RecarregarArvore runs after the commit. Inside it, a cancel request must be refused
  // (SolicitarCancelamento returns false). The total is recorded, and then the tree is built with
  // the same progress object.
  tarefa.RecarregarArvore = [&] {
    recusado = !progresso.SolicitarCancelamento();
    totalAntes = progresso.Total();
    TArvore arvore(db.Sessao(), mensageiro);
    TVisaoArvoreMemoria visao;
    arvoreMontada = arvore.MontarArvore(visao, &progresso);
  };
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_TRUE(recusado);
  EXPECT_TRUE(arvoreMontada);
  EXPECT_TRUE(r.sucesso);
  EXPECT_FALSE(r.cancelado);
  // Building the tree must not change the total set by the import.
  EXPECT_EQ(progresso.Total(), totalAntes);
  EXPECT_GT(ContarDominio(), 0);
  ASSERT_FALSE(mensageiro.Mensagens().empty());
  // rfind(x, 0) == 0 checks that the message text starts with that number.
  EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990074", 0), 0u);
}

// The messenger answers OK to the information message and then Sim or Não to the confirmation. The
// balance request receives every file record only when the answer is Sim, and the confirmation's
// default button is Não.
TEST_F(CargaFolha, ASuccessfulResultOffersTheBalanceRequest) {
  const TLinhas l = BaseComComplementos();
  for (const bool sim : {false, true}) {
    SCOPED_TRACE(sim);
    TMensageiroRoteiro mensageiro;
    mensageiro.Responder(ui::ResultadoOK);
    mensageiro.Responder(sim ? ui::ResultadoSim : ui::ResultadoNao);
    TTarefaFolha tarefa(db.Sessao(), mensageiro, GravarFolha(l));
    size_t registros = 0;
    tarefa.GerarSolicitacaoSaldo = [&](const TArrRegRegistro& r) { registros = r.size(); };
    bool arvore = false;
    tarefa.RecarregarArvore = [&] { arvore = true; };
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_TRUE(r.sucesso);
    EXPECT_TRUE(arvore);
    ASSERT_EQ(mensageiro.Mensagens().size(), 2u);
    EXPECT_EQ(mensageiro.Mensagens()[0].tipo, ui::TipoMensagem::Informacao);
    EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990074", 0), 0u);
    EXPECT_EQ(mensageiro.Mensagens()[1].tipo, ui::TipoMensagem::Confirmacao);
    EXPECT_EQ(mensageiro.Mensagens()[1].texto.rfind("990075", 0), 0u);
    EXPECT_EQ(mensageiro.Mensagens()[1].botaoPadrao, ui::BotaoNao);
    EXPECT_EQ(registros, sim ? l.size() : 0u);
    const auto chamadas = progresso.Chamadas();
    // The progress object is prepared, hidden and closed exactly once each, in that order.
    EXPECT_EQ(chamadas, (std::vector<std::string>{"preparar", "esconder", "fechar"}));
    const auto marcadores = progresso.Marcadores();
    // The markers arrive in this fixed order, each of the eight once.
    EXPECT_EQ(marcadores, (std::vector<int>{1, 5, 2, 6, 3, 7, 4, 8}));
  }
}

TEST_F(CargaFolha, AFailedResultOffersTheReport) {
  TLinhas l = BaseComComplementos();
  // Only the header, employer A and worker A1 are kept, so the file has no trailer and fails with
  // 385 ("0385").
  l.resize(3);
  for (const bool sim : {true, false}) {
    SCOPED_TRACE(sim);
    TMensageiroRoteiro mensageiro;
    // A Sim answer prints the report and shows only the first message. A Não answer adds the
    // second, 990476 message.
    mensageiro.Responder(sim ? ui::ResultadoSim : ui::ResultadoNao);
    TTarefaFolha tarefa(db.Sessao(), mensageiro, GravarFolha(l));
    bool relatorio = false;
    tarefa.ImprimirInconsistencias = [&] { relatorio = true; };
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(r.codigoErro, "0385");
    EXPECT_EQ(relatorio, sim);
    ASSERT_EQ(mensageiro.Mensagens().size(), sim ? 1u : 2u);
    EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990209 - ", 0), 0u);
    if (!sim) {
      EXPECT_EQ(mensageiro.Mensagens()[1].texto.rfind("990476", 0), 0u);
    }
  }
}

TEST_F(CargaFolha, ANumberMissingFromTheCatalogueEndsWith396) {
  // Removing catalogue entry 385 makes recording the missing-trailer inconsistency abort. The run
  // ends with "0396" and a single error message, and r.erro stays false.
  db.Executar("DELETE FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385");
  TLinhas l = BaseComComplementos();
  l.resize(3);
  TMensageiroRoteiro mensageiro;
  TTarefaFolha tarefa(db.Sessao(), mensageiro, GravarFolha(l));
  TProgressoRoteiro progresso;
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_FALSE(r.sucesso);
  EXPECT_FALSE(r.erro);
  EXPECT_EQ(r.codigoErro, "0396");
  ASSERT_EQ(mensageiro.Mensagens().size(), 1u);
  EXPECT_EQ(mensageiro.Mensagens()[0].tipo, ui::TipoMensagem::Erro);
  EXPECT_EQ(mensageiro.Mensagens()[0].texto.rfind("990396", 0), 0u);
}

// ------------------------------------------------------ post-import reset

TEST_F(CargaFolha, ResetAfterTheImport) {
  // The import runs first. The marks set below represent state added to the links afterwards.
  ASSERT_TRUE(ImportarFolha(db, BaseComComplementos()).empty());
  const TLinhas l = BaseComComplementos();
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'S'");
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S' WHERE " + FiltroChave(l[2]));
  db.Executar(
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) SELECT NU_TIPO_INSO_EMPRA, "
      "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, '00001', 'C-1', '2023-01-10' FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      FiltroChave(l[2]));
  // The reset clears every replacement mark. The consigned mark survives only on the link that has
  // a contract row.
  TArqFolha::RedefinirAposImportacao(db.Sessao());
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_CONSIGNADO = 'S'"), 1);

  // A consigned link without its contract data loses the mark.
  db.Executar("DELETE FROM ZQMTBG22_EMPREGADO_CNSGTRA");
  TArqFolha::RedefinirAposImportacao(db.Sessao());
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_CONSIGNADO = 'S'"), 0);
}

// Each consigned link is judged by its own contracts, whatever order the links
// come in: one with a complete contract keeps the mark next to one without.
TEST_F(CargaFolha, ResetAfterTheImportPerLink) {
  // A1 has a complete contract. A2 has a contract with no date, which does not count as complete,
  // so A2 loses the mark and A1 keeps it, whatever order the links are reset in.
  ASSERT_TRUE(ImportarFolha(db, BaseComComplementos()).empty());
  const TLinhas l = BaseComComplementos();
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S' WHERE (" + FiltroChave(l[2]) + ") OR (" +
              FiltroChave(l[3]) + ")");
  db.Executar(
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) SELECT NU_TIPO_INSO_EMPRA, "
      "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, '00001', 'C-1', '2023-01-10' FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      FiltroChave(l[2]));
  // A contract without its date is not complete.
  db.Executar(
      "INSERT INTO ZQMTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) SELECT NU_TIPO_INSO_EMPRA, "
      "NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, '00001', 'C-2', NULL FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
      FiltroChave(l[3]));
  TArqFolha::RedefinirAposImportacao(db.Sessao());
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_CONSIGNADO = 'S' AND " + FiltroChave(l[2])), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_CONSIGNADO = 'S' AND " + FiltroChave(l[3])), 0);
}

}  // namespace
