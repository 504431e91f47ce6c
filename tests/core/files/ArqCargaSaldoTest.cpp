// The balance load over links a payroll import stored: a generated balance file
// stores every account in one transaction (a savepoint per account), keeps the
// links' rescission balances and the name changes up to date and marks the
// request file; each planted fault gives its code; the accounts of links in a
// movement wait for the confirmation, which stores every account of a chosen
// link; a failing account, a cancel and a refused file leave what they must.
#include <gtest/gtest.h>

#include <filesystem>

#include "amostras/FolhaLida.h"
#include "amostras/GeradorCargaSaldo.h"
#include "core/domain/Cenario.h"
#include "core/files/CenarioFolha.h"
#include "domain/Trabalhador.h"
#include "files/ArqCargaSaldo.h"
#include "files/ExecucaoImportacao.h"
#include "flows/ConfirmacaoSaldo.h"
#include "flows/TarefaCargaSaldo.h"
#include "records/Protocolo.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

using TLinhas = std::vector<std::string>;
const std::string kSolicitacao = "202403011030150001234567890123";

class ArqCargaSaldoTest : public ::testing::Test {
 protected:
  // Two employers, six links in state 0, and the balance request the file
  // answers.
  void SetUp() override {
    PrepararEdicaoFolha(db);
    const TLinhas l = FolhaBase(2, 6);
    ASSERT_TRUE(ImportarFolha(db, l).empty());
    folha = TFolhaLida::Ler(l);
    TProtocolo p(db.Sessao());
    p.Identificador = kSolicitacao;
    p.TipoArquivo = 7;  // balance request
    ASSERT_TRUE(p.Incluir());
  }

  TCargaGerada Gerar(std::vector<FalhaCargaSaldo> falhas = {}, int segundaConta = 3) const {
    TOpcoesCargaSaldo o;
    o.identificador = kSolicitacao;
    o.segundaConta = segundaConta;
    o.falhas = std::move(falhas);
    return TGeradorCargaSaldo::Gerar(folha, o);
  }

  std::vector<std::string> Importar(const TLinhas& linhas, bool* valido = nullptr) {
    TArqCargaSaldo a(db.Sessao());
    a.NomeArquivo = GravarFolha(linhas, "SALDO.ZU");
    a.DataReferencia = D(20, 3, 2024);
    const bool ok = a.Importar();
    codigo = a.CodigoErro;
    fila = a.Fila();
    if (valido) *valido = ok;
    std::vector<std::string> r;
    auto q = db.Sessao().AbrirConsulta(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 ORDER BY "
        "NU_INCONSISTENCIA");
    for (q->Primeiro(); !q->Fim(); q->Proximo())
      r.push_back(std::to_string(q->Campo("NU_MENSAGEM").AsInteger()) + "@" +
                  std::to_string(q->Campo("NU_LINHA_ERRO").AsInteger()));
    return r;
  }

  int Contas(const std::string& filtro = "1 = 1") { return db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK WHERE " + filtro); }
  std::string Marca() {
    auto q = db.Sessao().AbrirConsulta("SELECT IC_ARQUIVO_VALIDO FROM ZQMTBG13_ARQUIVO");
    return q->Campo("IC_ARQUIVO_VALIDO").AsString();
  }
  // The key of the n-th link of the payroll.
  TChaveVinculo Vinculo(size_t n) const {
    size_t k = 0;
    for (const auto& e : folha.empresas)
      for (const auto& v : e.vinculos)
        if (k++ == n)
          return TChaveVinculo(std::stoi(e.tipo), std::stoll(e.inscricao), std::stoll(v.pis), std::stoi(v.categoria),
                               TUtilitarios::TextoParaData(v.admissao, OrdemData::DiaMesAno));
    return {};
  }
  void InserirContaAntiga(const TChaveVinculo& c) {
    db.Executar(
        "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_EMPREGADO_TORVI, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
        "VR_SALDO_RESCISORIO) VALUES (" +
        std::to_string(c.TipoInscricao) + ", " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
        std::to_string(c.Categoria) + ", " + TChaveVinculo::SQLData(c.DataAdmissao()) + ", 77777777777, 0, 1, 1.23)");
  }
  void Estado(const TChaveVinculo& c, int estado) {
    db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = " + std::to_string(estado) + " WHERE " +
                c.Condicao());
  }

  TBancoTeste db{NomeTesteAtual()};
  TFolhaLida folha;
  std::string codigo;
  std::vector<TContaCarregada> fila;
};

}  // namespace

TEST_F(ArqCargaSaldoTest, AFileBeyondItsSizeLimitIsRecorded151AndNothingIsStored) {
  const auto g = Gerar();
  const fs::path nome = GravarFolha(g.linhas, "SALDO.ZU");
  const uint64_t tamanho = fs::file_size(nome);
  for (const uint64_t limite : {tamanho - 1, tamanho}) {
    SCOPED_TRACE(limite);
    TArqCargaSaldo a(db.Sessao());
    a.NomeArquivo = nome;
    a.DataReferencia = D(20, 3, 2024);
    a.TamanhoMaximo = limite;
    const bool importou = a.Importar();
    EXPECT_EQ(importou, limite == tamanho);
    if (importou) {
      EXPECT_GT(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 0);
      continue;
    }
    EXPECT_EQ(a.CodigoErro, "0402");  // the load's code for a file refused
    EXPECT_EQ(db.Contar("ZQMTBG10_CONTA_EMPREGADO_VELK"), 0);
    EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 AND NU_MENSAGEM = 151 AND "
                        "COALESCE(NU_LINHA_ERRO, 0) = 0 AND TRIM(DE_CONTEUDO_CAMPO) = 'Arquivo acima do limite de " +
                        std::to_string(limite) + " bytes: SALDO.ZU'"),
              1);
    EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2"), 1);
    EXPECT_TRUE(fs::exists(nome));  // a refused file stays where it was
  }
}

TEST_F(ArqCargaSaldoTest, AValidFileStoresEveryAccountAndMarksTheRequest) {
  const auto g = Gerar();
  bool valido = false;
  EXPECT_EQ(Importar(g.linhas, &valido), std::vector<std::string>{});
  EXPECT_TRUE(valido);
  EXPECT_EQ(Contas(), g.contas);
  EXPECT_GT(g.contas, 6);
  EXPECT_EQ(Marca(), "S");
  // The balance of every link without dissídio value or "I3" movement is the
  // sum of its accounts of PIS situation 1; the others keep theirs.
  const std::string atualizados =
      "ZQMTBG06_INFORMACAO_RESCISAO R WHERE COALESCE(R.VR_DISSIDIO, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
      "ZQMTBG04_VINCULO_EMPREGATICIO V WHERE " +
      TChaveVinculo::Juncao("V", "R") + " AND V.CO_MOVIMENTACAO = 'I3')";
  ASSERT_GT(db.Contar(atualizados), 0);
  EXPECT_EQ(db.Contar(atualizados +
                      " AND R.IC_ORIGEM_SALDO_RESCISORIO = 'C' AND R.VR_SALDO_RESCISORIO = (SELECT "
                      "SUM(C.VR_SALDO_RESCISORIO) FROM ZQMTBG10_CONTA_EMPREGADO_VELK C WHERE "
                      "C.NU_SITUACAO_PIS = 1 AND " +
                      TChaveVinculo::Juncao("C", "R") + ")"),
            db.Contar(atualizados));
  // The second accounts, under another name, are pending name changes.
  EXPECT_EQ(db.Contar("ZQMTBG05_ALTERACAO_CADASTRAL WHERE NU_TIPO_ALTERACAO = 406 AND IC_CONFIRMACAO = 'N'"),
            g.contas - 6);
}

TEST_F(ArqCargaSaldoTest, ABalanceIsStoredWithItsTwoImpliedDecimals) {
  TLinhas l = Gerar({}, 0).linhas;
  // The first account, line 3, holds 1234.56; both totals follow.
  const int64_t antes = TArquivo::CampoNumero(l[2], 75, 13);
  l[2] = Trocar(l[2], 75, "0000000123456");
  // The first group's trailer and the file's.
  auto ajustar = [&](char tipo) {
    for (auto& x : l)
      if (x[0] == tipo) {
        x = Trocar(x, 23, TArquivo::EscreverNumero(TArquivo::CampoNumero(x, 23, 16) - antes + 123456, 16));
        return;
      }
  };
  ajustar('8');
  ajustar('9');
  EXPECT_EQ(Importar(l), std::vector<std::string>{});
  const TChaveVinculo c = Vinculo(0);
  EXPECT_EQ(Contas(c.Condicao() + " AND VR_SALDO_RESCISORIO = 1234.56"), 1);
}

// The load writes each link's rescission balance from what it knows of the
// link's accounts: the rows must be those the link's stored accounts give when
// summed by the database, old accounts replaced, a zero balance (origin "N", no
// JAM) and second accounts of another PIS situation included.
TEST_F(ArqCargaSaldoTest, TheRescissionRowsAreWhatTheLinksStoredAccountsMake) {
  InserirContaAntiga(Vinculo(0));
  InserirContaAntiga(Vinculo(4));
  db.Executar("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 5");
  TLinhas l = Gerar({}, 2).linhas;
  // The first account, line 3, holds nothing; both totals follow.
  const int64_t antes = TArquivo::CampoNumero(l[2], 75, 13);
  l[2] = Trocar(l[2], 75, "0000000000000");
  for (char tipo : {'8', '9'})
    for (auto& x : l)
      if (x[0] == tipo) {
        x = Trocar(x, 23, TArquivo::EscreverNumero(TArquivo::CampoNumero(x, 23, 16) - antes, 16));
        break;
      }
  ASSERT_EQ(Importar(l), std::vector<std::string>{});
  auto linhas = [&] {
    std::vector<std::string> r;
    auto q = db.Sessao().AbrirConsulta(
        "SELECT NU_PIS, NU_CATEGORIA, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO FROM "
        "ZQMTBG06_INFORMACAO_RESCISAO ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA");
    for (q->Primeiro(); !q->Fim(); q->Proximo())
      r.push_back(q->Campo("NU_PIS").AsString() + " " + q->Campo("NU_CATEGORIA").AsString() + " " +
                  (q->Campo("VR_SALDO_RESCISORIO").IsNull() ? "NULL" : q->Campo("VR_SALDO_RESCISORIO").AsString()) +
                  " " + q->Campo("IC_ORIGEM_SALDO_RESCISORIO").AsString() + " " +
                  q->Campo("VR_JAM_SALDO_RESCISORIO").AsString());
    return r;
  };
  const std::vector<std::string> carregadas = linhas();
  EXPECT_GT(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE IC_ORIGEM_SALDO_RESCISORIO = 'N'"), 0);
  EXPECT_GT(db.Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE IC_ORIGEM_SALDO_RESCISORIO = 'C'"), 0);
  // The database's own sums over the stored accounts, for the links the load
  // updates (no dissídio value, no "I3" movement).
  auto q = db.Sessao().AbrirConsulta(
      "SELECT DISTINCT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO FROM "
      "ZQMTBG10_CONTA_EMPREGADO_VELK C JOIN ZQMTBG04_VINCULO_EMPREGATICIO V ON " +
      TChaveVinculo::Juncao("V", "C") + " JOIN ZQMTBG06_INFORMACAO_RESCISAO R ON " + TChaveVinculo::Juncao("R", "C") +
      " WHERE COALESCE(R.VR_DISSIDIO, 0) = 0 AND COALESCE(V.CO_MOVIMENTACAO, '') <> 'I3'");
  TTrabalhador t(db.Sessao());
  t.CarregaRelacionados = false;
  int links = 0;
  for (q->Primeiro(); !q->Fim(); q->Proximo(), ++links)
    ASSERT_TRUE(t.AtualizarSaldoRescisorio(TChaveVinculo::DaLinha(*q)));
  EXPECT_GT(links, 0);
  EXPECT_EQ(linhas(), carregadas);
}

TEST_F(ArqCargaSaldoTest, EachPlantedFaultGivesItsCodeOnItsLine) {
  const struct {
    FalhaCargaSaldo falha;
    int numero;
    bool armazena;  // the other accounts are still stored
  } casos[] = {
      {FalhaCargaSaldo::TipoRegistroInvalido, 113, false}, {FalhaCargaSaldo::SemEmpresa, 401, false},
      {FalhaCargaSaldo::QuantidadeGrupo, 357, true},       {FalhaCargaSaldo::TotalGrupo, 358, true},
      {FalhaCargaSaldo::TotalArquivo, 330, true},          {FalhaCargaSaldo::SaldoInvalido, 11, true},
      {FalhaCargaSaldo::VinculoDesconhecido, 289, true},   {FalhaCargaSaldo::CompetenciaInvalida, 34, true},
  };
  ASSERT_EQ(std::size(casos), TGeradorCargaSaldo::TodasFalhas().size());
  for (const auto& c : casos) {
    SCOPED_TRACE(TGeradorCargaSaldo::NomeFalha(c.falha));
    db.Executar("DELETE FROM ZQMTBG10_CONTA_EMPREGADO_VELK");
    const auto g = Gerar({c.falha});
    bool valido = true;
    const auto lidas = Importar(g.linhas, &valido);
    EXPECT_FALSE(valido);
    ASSERT_FALSE(lidas.empty());
    EXPECT_EQ(lidas.front(), std::to_string(c.numero) + "@" + std::to_string(g.falhas.at(0).linha));
    EXPECT_EQ(Contas() > 0, c.armazena);
    // A file with stored accounts that is not valid says so.
    EXPECT_EQ(codigo, c.armazena ? "0253" : "0402");
  }
}

// Accounts of one link need not follow each other: the link's old accounts are
// replaced once, and every account of the file stays.
TEST_F(ArqCargaSaldoTest, ALinksAccountsReplaceItsOldOnesOnceWhereverTheyStand) {
  const TChaveVinculo c = Vinculo(0);
  InserirContaAntiga(c);
  TLinhas l = Gerar({}, 0).linhas;
  // A second account of the first link after the group's second account.
  std::string outra = l[2];
  outra = Trocar(outra, 16, "55555555555");
  outra = Trocar(outra, 75, "0000000000000");
  l.insert(l.begin() + 4, outra);
  // Group and file counts grow by one.
  for (auto& linha : l) {
    if (linha[0] == '9') linha = Trocar(linha, 9, TArquivo::EscreverNumero(TArquivo::CampoNumero(linha, 9, 7) + 1, 7));
  }
  for (auto& linha : l)
    if (linha[0] == '8') {
      linha = Trocar(linha, 16, TArquivo::EscreverNumero(TArquivo::CampoNumero(linha, 16, 7) + 1, 7));
      break;
    }
  EXPECT_EQ(Importar(l), std::vector<std::string>{});
  EXPECT_EQ(Contas(c.Condicao()), 2);
  EXPECT_EQ(Contas("NU_EMPREGADO_TORVI = 77777777777"), 0);
}

// An account whose writes fail is undone alone: its link keeps its old account,
// and every other account is stored.
TEST_F(ArqCargaSaldoTest, AFailingAccountIsUndoneAlone) {
  const TChaveVinculo c = Vinculo(1);
  InserirContaAntiga(c);
  db.Executar("CREATE EXCEPTION E_CONTA 'recusada'");
  db.Executar("CREATE TRIGGER T_CONTA FOR ZQMTBG10_CONTA_EMPREGADO_VELK BEFORE INSERT AS BEGIN IF (NEW.NU_PIS = " +
              std::to_string(c.Pis) + ") THEN EXCEPTION E_CONTA; END");
  const auto g = Gerar({}, 0);
  Importar(g.linhas);
  EXPECT_EQ(Contas(c.Condicao()), 1);
  EXPECT_EQ(Contas(c.Condicao() + " AND NU_EMPREGADO_TORVI = 77777777777"), 1);
  EXPECT_EQ(Contas(), g.contas);  // the others, plus the old one kept
}

// An inconsistency earlier in the file is not erased by consistent accounts
// stored after it.
TEST_F(ArqCargaSaldoTest, TheFileStaysInvalidAfterAnEarlyFailure) {
  bool valido = true;
  Importar(Gerar({FalhaCargaSaldo::QuantidadeGrupo}).linhas, &valido);
  EXPECT_FALSE(valido);
  EXPECT_EQ(codigo, "0253");
}

TEST_F(ArqCargaSaldoTest, AFileOfTwoLinesIsRefusedWith401Only) {
  const auto g = Gerar();
  EXPECT_EQ(Importar({g.linhas.front(), g.linhas.back()}), std::vector<std::string>{"401@0"});
  EXPECT_EQ(Contas(), 0);
  EXPECT_EQ(Marca(), "N");
}

// ------------------------------------------------------ the confirmation

TEST_F(ArqCargaSaldoTest, AccountsOfLinksInAMovementWaitForTheConfirmation) {
  const TChaveVinculo marcado = Vinculo(2), fechado = Vinculo(0);
  Estado(marcado, 1);
  Estado(fechado, 2);
  InserirContaAntiga(fechado);
  const auto g = Gerar({}, 1);  // every link with two accounts
  Importar(g.linhas);
  ASSERT_EQ(fila.size(), 4u);
  EXPECT_EQ(TConfirmacaoSaldo::Vinculos(fila).size(), 2u);
  EXPECT_EQ(Contas(marcado.Condicao()), 0);
  EXPECT_EQ(Contas(fechado.Condicao()), 1);

  const auto r = TConfirmacaoSaldo::Gravar(db.Sessao(), fila, {fechado});
  EXPECT_TRUE(r.gravou);
  EXPECT_EQ(r.contas, 2);
  // Both accounts of the chosen closed link, none of its old one; it leaves the
  // movement; the other link waits as it was.
  EXPECT_EQ(Contas(fechado.Condicao()), 2);
  EXPECT_EQ(Contas("NU_EMPREGADO_TORVI = 77777777777"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 AND " + fechado.Condicao()), 1);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1 AND " + marcado.Condicao()), 1);
  EXPECT_EQ(Contas(marcado.Condicao()), 0);
}

// ------------------------------------------------------------- the run

TEST_F(ArqCargaSaldoTest, TheRunDeletesTheFileOnlyWhenItEndsSuccessful) {
  TMensageiroRoteiro mensageiro;
  {
    const std::string arquivo = GravarFolha(Gerar({FalhaCargaSaldo::TotalArquivo}).linhas, "RUIM.ZU");
    TTarefaCargaSaldo tarefa(db.Sessao(), mensageiro, arquivo);
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(mensageiro.Ultima().texto.rfind("CT0253", 0), 0u);
  }
  {
    const std::string arquivo = GravarFolha(Gerar().linhas, "OK.ZU");
    TTarefaCargaSaldo tarefa(db.Sessao(), mensageiro, arquivo);
    bool consultou = false;
    tarefa.ConsultarSaldos = [&] { consultou = true; };
    mensageiro.Responder(ui::ResultadoSim);
    TProgressoRoteiro progresso;
    const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
    EXPECT_TRUE(r.sucesso);
    EXPECT_FALSE(fs::exists(arquivo));
    EXPECT_EQ(mensageiro.Ultima().texto.rfind("CT0076", 0), 0u);
    EXPECT_TRUE(consultou);
  }
}

TEST_F(ArqCargaSaldoTest, ACancelDuringTheLoadLeavesNothingAndKeepsTheFile) {
  InserirContaAntiga(Vinculo(0));
  TMensageiroRoteiro mensageiro;
  const std::string arquivo = GravarFolha(Gerar().linhas, "SALDO.ZU");
  TTarefaCargaSaldo tarefa(db.Sessao(), mensageiro, arquivo);
  TProgressoRoteiro progresso;
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(3));
  const auto r = TExecucaoImportacao::Executar(tarefa, progresso, db.Sessao());
  EXPECT_TRUE(r.cancelado);
  EXPECT_EQ(Contas(), 1);
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO IS NULL"), 1);
  EXPECT_FALSE(db.Sessao().EmTransacao());
}
