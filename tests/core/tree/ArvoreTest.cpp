// The company tree model over a real database: building from the one query
// (employer states, account situations, cadastral-change nodes), positioning and
// counting, the warnings before marking, marking and unmarking, the closing
// withdrawal with its rollback, and the edits kept in step with the view.
#include <gtest/gtest.h>

#include <memory>

#include "app/Global.h"
#include "core/tree/CenarioArvore.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "persistence/ENegocio.h"
#include "support/EdicaoTeste.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// The tree of most tests:
//   ESCRITORIO RESPONSAVEL (R)
//     ALFA OBRAS (CEI)     CARLA DIAS: closed
//     BETA COMERCIO        ANA LIMA: out, two accounts, a pending name change;
//                          BRUNO COSTA: marked
//     GAMA SERVICOS        no links
class ArvoreTest : public ::testing::Test {
 protected:
  // The fifth argument gives CARLA's key the inscription type 2 that ALFA OBRAS is inserted with;
  // the other two keys are of type 1, as their use in TChaveVinculo(1, CnpjB, ...) below shows.
  const TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  const TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  const TChaveVinculo carla = Chave(CeiA, PisC, 1, D(1, 4, 2014), 2);

  // Each test gets a database of its own, named after the test. The tree works on that database's
  // session and sends its messages to msg. The payment date is set so that the tree has a movement
  // date to work with.
  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    arvore = std::make_unique<TArvore>(db->Sessao(), msg);
    db->Sessao().Datas().Pagamento = kPagamento;
  }
  // The payment date is put back to null so that the value set in SetUp does not outlive the test.
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  // By the expected states and icons below, the first argument of VinculoParticipavel is the
  // link's movement state: ANA 0 (out), BRUNO 1 (marked), CARLA 2 (closed).
  void Cenario() {
    InserirResponsavel(*db);
    InserirEmpresa(*db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirEmpresa(*db, 2, CeiA, "E", "ALFA OBRAS");
    InserirEmpresa(*db, 1, CnpjC, "E", "GAMA SERVICOS");
    InserirTrabalhador(*db, PisA, "ANA LIMA");
    InserirTrabalhador(*db, PisB, "BRUNO COSTA");
    InserirTrabalhador(*db, PisC, "CARLA DIAS");
    InserirVinculo(*db, ana, VinculoParticipavel(0));
    InserirVinculo(*db, bruno, VinculoParticipavel(1, bruno.DataAdmissao()));
    InserirVinculo(*db, carla, VinculoParticipavel(2, carla.DataAdmissao()));
    // Two accounts of ANA's link; the bank's worker 888 reported another name.
    InserirConta(*db, ana, 888, 600, 1, 1);
    // The second account's 400 and the first's 600 add up to the 1000.00 that
    // WarningOfABalanceOtherThanTheAccountsSum compares against.
    InserirConta(*db, ana, 889, 400, 1, 0);
    InserirDependentes(*db, ana);
    // This writes the opening that ApagarAbertura deletes and that RecarregarArvore reads the
    // payment date from.
    GravarAbertura(*db);
  }

  // A fatal assertion inside a helper returns only from the helper, so a failed build reports
  // MensagemErro and the calling test still runs on.
  void Montar() { ASSERT_TRUE(arvore->MontarArvore(v)) << arvore->MensagemErro; }

  TNoArvore Raiz() const { return v.Primeiro(); }
  // This returns the first child with the text, so of two "ANA LIMA" nodes it finds the earlier.
  // When no child matches, it records a non-fatal failure and returns an empty node instead of
  // stopping the test.
  TNoArvore Filho(TNoArvore pai, const std::string& texto) const {
    for (TNoArvore f : v.Filhos(pai))
      if (v.Texto(f) == texto) return f;
    ADD_FAILURE() << "nó não encontrado: " << texto;
    return {};
  }
  TNoArvore Empresa(const std::string& nome) const { return Filho(Raiz(), nome); }
  TNoArvore Trabalhador(const std::string& empresa, const std::string& nome) const {
    return Filho(Empresa(empresa), nome);
  }
  std::vector<std::pair<std::string, int>> Filhos(TNoArvore no) const {
    std::vector<std::pair<std::string, int>> r;
    for (TNoArvore f : v.Filhos(no)) r.emplace_back(v.Texto(f), v.Icone(f));
    return r;
  }
  // The state is read straight from the link table rather than from the tree's records, so a test
  // can tell what was written from what was only shown. The helper expects exactly the row of that
  // key.
  int EstadoNoBanco(const TChaveVinculo& c) {
    auto r = db->Sessao().AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
                                        c.Condicao());
    return r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  }
  // Collects the message numbers of the inconsistencies listed under "3", where the marking of an
  // employer records its failures (139 and 337 below).
  std::vector<int> CodigosFechamento() {
    std::vector<int> r;
    TInconsistencia inc(db->Sessao());
    inc.Listar("3");
    for (; inc.TemRegistro() && !inc.Fim(); inc.Proximo()) r.push_back(inc.NumeroMensagem);
    return r;
  }

  // The tree is declared last so it is destroyed first, before the view, the messenger and the
  // database whose session it was built on.
  std::unique_ptr<TBancoTeste> db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria v;
  std::unique_ptr<TArvore> arvore;
};

// ----------------------------------------------------------------- building

TEST_F(ArvoreTest, BuildsResponsibleEmployersWorkersAndChangeWithTheStateIcons) {
  Cenario();
  Montar();
  // An empty node as the parent stands for the top level, which must hold only the responsible.
  ASSERT_EQ(v.Filhos({}).size(), 1u);
  EXPECT_EQ(v.Texto(Raiz()), "ESCRITORIO RESPONSAVEL");
  EXPECT_EQ(v.Icone(Raiz()), icone::Responsavel);
  EXPECT_TRUE(v.Expandido(Raiz()));
  // The employers come in name order, and each icon follows the employer's state: ALFA's only link
  // is closed, BETA has a marked link, and GAMA has no links.
  EXPECT_EQ(Filhos(Raiz()),
            (std::vector<std::pair<std::string, int>>{{"ALFA OBRAS", icone::EmpresaFechada},
                                                      {"BETA COMERCIO", icone::EmpresaParticipante},
                                                      {"GAMA SERVICOS", icone::EmpresaNaoParticipante}}));
  // Two account rows and one pending change: one worker node, one change child.
  EXPECT_EQ(Filhos(Empresa("BETA COMERCIO")),
            (std::vector<std::pair<std::string, int>>{{"ANA LIMA", icone::TrabalhadorNaoParticipante},
                                                      {"BRUNO COSTA", icone::TrabalhadorParticipante}}));
  // The change node is labelled with the name the bank's worker 888 reported, not with the
  // registered name.
  EXPECT_EQ(Filhos(Trabalhador("BETA COMERCIO", "ANA LIMA")),
            (std::vector<std::pair<std::string, int>>{{"JOSE DA SILVA", icone::AlteracaoCadastral}}));
  EXPECT_EQ(Filhos(Empresa("ALFA OBRAS")),
            (std::vector<std::pair<std::string, int>>{{"CARLA DIAS", icone::TrabalhadorFechado}}));
  EXPECT_TRUE(v.Filhos(Empresa("GAMA SERVICOS")).empty());
  // One record per node, in tree order: root, employer, its workers and changes.
  EXPECT_EQ(arvore->Quantidade(), 8);
  EXPECT_EQ(arvore->Quantidade(), static_cast<int>(v.Quantidade()));
}

TEST_F(ArvoreTest, RecordsHoldKeysStatesSituationsAndThePendingMark) {
  Cenario();
  // Setting the validation flag to 'S' is what makes BRUNO's record report PendenteValidacao.
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_VALIDACAO_VINCULO = 'S'", bruno);
  Montar();
  const TRecArvore* raiz = arvore->Registro(Raiz());
  ASSERT_TRUE(raiz);
  EXPECT_EQ(raiz->TipoNo, "R");
  // The root's key carries the responsible's own inscription and no PIS.
  EXPECT_EQ(raiz->Chave.Inscricao, CnpjA);
  EXPECT_EQ(raiz->Chave.Pis, 0);

  const TRecArvore* beta = arvore->Registro(Empresa("BETA COMERCIO"));
  ASSERT_TRUE(beta);
  EXPECT_EQ(beta->TipoNo, "E");
  EXPECT_EQ(beta->EstadoMovimento, 1);
  EXPECT_EQ(beta->Situacao, 0);  // the employer occurrence of its accounts

  const TRecArvore* anaRec = arvore->Registro(Trabalhador("BETA COMERCIO", "ANA LIMA"));
  ASSERT_TRUE(anaRec);
  EXPECT_EQ(anaRec->TipoNo, "F");
  EXPECT_EQ(anaRec->Chave.Pis, PisA);
  EXPECT_EQ(anaRec->Chave.Categoria, 1);
  EXPECT_EQ(anaRec->Chave.DataAdmissao(), D(1, 2, 2010));
  EXPECT_EQ(anaRec->Situacao, 0);  // the lowest of its accounts' situations
  EXPECT_FALSE(anaRec->PendenteValidacao);
  EXPECT_TRUE(arvore->Registro(Trabalhador("BETA COMERCIO", "BRUNO COSTA"))->PendenteValidacao);
  // A situation of -1 marks a link with no account row.
  EXPECT_EQ(arvore->Registro(Trabalhador("BETA COMERCIO", "BRUNO COSTA"))->Situacao, -1);  // no account

  const TRecArvore* alteracao = arvore->Registro(v.Filhos(Trabalhador("BETA COMERCIO", "ANA LIMA")).front());
  ASSERT_TRUE(alteracao);
  EXPECT_EQ(alteracao->TipoNo, "C");
  EXPECT_EQ(alteracao->Chave.Pis, PisA);
  EXPECT_EQ(v.Chave(alteracao->NoArvore).tipoNo, "C");

  const TChaveNo carlaNo = v.Chave(Trabalhador("ALFA OBRAS", "CARLA DIAS"));
  EXPECT_EQ(carlaNo.tipoNo, "F");
  EXPECT_EQ(carlaNo.chave.TipoInscricao, 2);
  EXPECT_EQ(carlaNo.chave.Inscricao, CeiA);
}

// The cases give these rules: 1 when a link is marked, even beside a closed one; otherwise 0 when
// one is out, even beside a closed one; 2 when every link is closed or processed; and 0 with no
// links.
TEST_F(ArvoreTest, TheEmployerStateFromTheRowsReadMatchesTheDatabase) {
  Cenario();
  // DELTA: one marked and one closed link (1); EPSILON: closed and processed (2);
  // ZETA: one out and one closed (0).
  InserirEmpresa(*db, 1, 11444777000161, "E", "DELTA");
  InserirEmpresa(*db, 1, 19131243000197, "E", "EPSILON");
  InserirEmpresa(*db, 1, 34028316000103, "E", "ZETA");
  InserirVinculo(*db, Chave(11444777000161, PisA, 1, D(1, 1, 2015)), VinculoParticipavel(1));
  InserirVinculo(*db, Chave(11444777000161, PisB, 1, D(1, 1, 2015)), VinculoParticipavel(2));
  InserirVinculo(*db, Chave(19131243000197, PisA, 1, D(1, 1, 2015)), VinculoParticipavel(2));
  InserirVinculo(*db, Chave(19131243000197, PisB, 1, D(1, 1, 2015)), VinculoParticipavel(3));
  InserirVinculo(*db, Chave(34028316000103, PisA, 1, D(1, 1, 2015)), VinculoParticipavel(0));
  InserirVinculo(*db, Chave(34028316000103, PisB, 1, D(1, 1, 2015)), VinculoParticipavel(2));
  Montar();
  const std::pair<const char*, int> esperados[] = {{"ALFA OBRAS", 2}, {"BETA COMERCIO", 1}, {"GAMA SERVICOS", 0},
                                                   {"DELTA", 1},      {"EPSILON", 2},       {"ZETA", 0}};
  // Four sources must agree for each employer: the record, its icon, EstadoEmpresa read from the
  // database, and EstadoEmpresaPelosRegistros computed from the records at the employer's index.
  for (const auto& [nome, estado] : esperados) {
    const TRecArvore* r = arvore->Registro(Empresa(nome));
    ASSERT_TRUE(r) << nome;
    EXPECT_EQ(r->EstadoMovimento, estado) << nome;
    EXPECT_EQ(v.Icone(r->NoArvore), IconeEmpresa(estado)) << nome;
    EXPECT_EQ(arvore->EstadoEmpresa(r->Chave.TipoInscricao, r->Chave.Inscricao), estado) << nome;
    ASSERT_TRUE(arvore->Posicionar(r->NoArvore));
    EXPECT_EQ(arvore->EstadoEmpresaPelosRegistros(static_cast<size_t>(arvore->IndiceAtual())), estado) << nome;
  }
}

// The two links of the same PIS and name at one employer differ only in category and admission.
// The rows of the one query must still give two worker nodes, whatever order the account
// situations put the rows in.
TEST_F(ArvoreTest, TwoLinksOfTheSameNameDoNotMixThroughTheirAccountSituations) {
  Cenario();
  // A second link of ANA at BETA whose account situation sorts between the two
  // accounts of her first link.
  const TChaveVinculo segundo = Chave(CnpjB, PisA, 3, D(1, 5, 2016));
  InserirVinculo(*db, segundo, VinculoParticipavel());
  InserirConta(*db, segundo, 900, 10, 1, 0);
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_CONTA_EMPREGADO = 2",
            ana);  // ANA's first link: situations 2 and 2
  Montar();
  EXPECT_EQ(Filhos(Empresa("BETA COMERCIO")),
            (std::vector<std::pair<std::string, int>>{{"ANA LIMA", icone::TrabalhadorNaoParticipante},
                                                      {"ANA LIMA", icone::TrabalhadorNaoParticipante},
                                                      {"BRUNO COSTA", icone::TrabalhadorParticipante}}));
}

TEST_F(ArvoreTest, WithoutAResponsibleNoTreeIsBuilt) {
  Cenario();
  // Demoting the only responsible to a plain employer leaves the build without a root.
  db->Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE IC_ESTADO_EMPRESA = 'R'");
  // The leftover node checks that a failed build still clears the view.
  v.Adicionar({}, "RESTO", {}, 0);
  EXPECT_FALSE(arvore->MontarArvore(v));
  EXPECT_EQ(arvore->MensagemErro, "Não existe responsável cadastrado.");
  EXPECT_TRUE(v.Filhos({}).empty());
  EXPECT_EQ(arvore->Quantidade(), 0);
  // An empty tree refuses to be walked, with ENegocio carrying the message "Árvore vazia.".
  EXPECT_THROW(arvore->Primeiro(), ENegocio);
  try {
    arvore->Proximo();
  } catch (const ENegocio& e) {
    EXPECT_STREQ(e.what(), "Árvore vazia.");
  }
}

TEST_F(ArvoreTest, AResponsibleThatIsAlsoAnEmployerIsRootAndEmployer) {
  // State "A" makes the responsible also an employer: it is the root and, under it, an employer
  // node with the same name.
  InserirResponsavel(*db, "A");
  InserirTrabalhador(*db, PisA, "ANA LIMA");
  InserirVinculo(*db, Chave(CnpjA, PisA, 1, D(1, 2, 2010)), VinculoParticipavel());
  Montar();
  EXPECT_EQ(v.Texto(Raiz()), "ESCRITORIO RESPONSAVEL");
  EXPECT_EQ(arvore->Registro(Raiz())->TipoNo, "A");
  EXPECT_EQ(Filhos(Raiz()),
            (std::vector<std::pair<std::string, int>>{{"ESCRITORIO RESPONSAVEL", icone::EmpresaNaoParticipante}}));
  EXPECT_EQ(Filhos(Empresa("ESCRITORIO RESPONSAVEL")),
            (std::vector<std::pair<std::string, int>>{{"ANA LIMA", icone::TrabalhadorNaoParticipante}}));
  // The employer record is found by inscription; the root is not.
  ASSERT_TRUE(arvore->PosicionarEmpresa(CnpjA));
  // Index 1 is the employer record right after the root.
  EXPECT_EQ(arvore->IndiceAtual(), 1);
}

TEST_F(ArvoreTest, ReloadingReadsTheMovementDateAndSelectsTheRoot) {
  Cenario();
  // The date is cleared first, so its return proves that reloading read it back from the opening
  // recorded in Cenario.
  db->Sessao().Datas().Pagamento = DataNula;
  ASSERT_TRUE(arvore->RecarregarArvore(v));
  EXPECT_EQ(db->Sessao().Datas().Pagamento, kPagamento);
  EXPECT_EQ(v.Selecionado(), Raiz());
}

// -------------------------------------------------- positioning and counting

TEST_F(ArvoreTest, PositionsByNodeEmployerLinkAndChange) {
  Cenario();
  Montar();
  ASSERT_TRUE(arvore->Posicionar(Trabalhador("BETA COMERCIO", "BRUNO COSTA")));
  EXPECT_EQ(arvore->Atual().Chave.Pis, PisB);
  // An unknown node gives false and leaves the current record where it was.
  EXPECT_FALSE(arvore->Posicionar(TNoArvore{999999}));
  EXPECT_EQ(arvore->Atual().Chave.Pis, PisB);  // unchanged

  ASSERT_TRUE(arvore->PosicionarEmpresa(CeiA));
  EXPECT_EQ(arvore->Atual().NoArvore, Empresa("ALFA OBRAS"));
  ASSERT_TRUE(arvore->PosicionarEmpresa(1, CnpjB));
  EXPECT_EQ(arvore->Atual().NoArvore, Empresa("BETA COMERCIO"));
  // The same inscription under another inscription type is a different employer.
  EXPECT_FALSE(arvore->PosicionarEmpresa(2, CnpjB));
  EXPECT_FALSE(arvore->PosicionarEmpresa(CnpjA));  // the root is no employer

  // ANA comes before BRUNO, so she is BETA's first worker. GAMA has no worker to find.
  ASSERT_TRUE(arvore->PosicionarPrimeiroTrabalhador(1, CnpjB));
  EXPECT_EQ(arvore->Atual().Chave.Pis, PisA);
  EXPECT_FALSE(arvore->PosicionarPrimeiroTrabalhador(1, CnpjC));

  ASSERT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisA, 1, D(1, 2, 2010))));
  EXPECT_EQ(arvore->Atual().TipoNo, "F");
  // With no node type, the lookup lands on the worker node "F". Passing "C" selects the change
  // child of the same key instead.
  ASSERT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisA, 1, D(1, 2, 2010)), "C"));
  EXPECT_EQ(arvore->Atual().TipoNo, "C");
  EXPECT_EQ(arvore->Atual().NoArvore, v.Filhos(Trabalhador("BETA COMERCIO", "ANA LIMA")).front());
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisB, 1, D(1, 3, 2012)), "C"));
  // Only the category differs from ANA's key, and the lookup fails, so every field of the key
  // takes part.
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisA, 2, D(1, 2, 2010))));

  arvore->Primeiro();
  EXPECT_EQ(arvore->Atual().NoArvore, Raiz());
  // The count starts at 1 because Primeiro already stands on the root, and Proximo answers false
  // after the last record.
  int n = 1;
  while (arvore->Proximo()) ++n;
  EXPECT_EQ(n, arvore->Quantidade());
}

TEST_F(ArvoreTest, EmployerAndWorkerNamesInUpperCase) {
  Cenario();
  // The padding and the lower case are there to show that the names come back trimmed and in upper
  // case.
  db->Executar("UPDATE ZQMTBG03_EMPREGADO SET NO_EMPREGADO = '  bruno costa ' WHERE NU_PIS = " + std::to_string(PisB));
  Montar();
  ASSERT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisB, 1, D(1, 3, 2012))));
  EXPECT_EQ(arvore->NomeTrabalhador(), "BRUNO COSTA");
  EXPECT_EQ(arvore->NomeEmpresa(), "BETA COMERCIO");
}

TEST_F(ArvoreTest, CountsParticipantsStatesAndWorkers) {
  Cenario();
  Montar();
  // The employer BETA counts as a participant along with BRUNO's link.
  EXPECT_EQ(arvore->ContarParticipantes(), 2);  // BRUNO and BETA
  EXPECT_EQ(arvore->ContarPorEstado({2, 3}, false), 1);
  // Change records carry their worker's state, which is why ANA's change is counted with her.
  EXPECT_EQ(arvore->ContarPorEstado({0}, false), 2);  // ANA and her change
  EXPECT_EQ(arvore->ContarPorEstado({0, 1}, true), 1);
  EXPECT_EQ(arvore->ContarTrabalhadores(Empresa("BETA COMERCIO")), 3);
  EXPECT_EQ(arvore->ContarTrabalhadores(Empresa("GAMA SERVICOS")), 0);
  // The state filter works per employer: one marked link at BETA, one closed link at ALFA.
  EXPECT_EQ(arvore->ContarTrabalhadoresPorEstado(Empresa("BETA COMERCIO"), {1}), 1);
  EXPECT_EQ(arvore->ContarTrabalhadoresPorEstado(Empresa("ALFA OBRAS"), {2, 3}), 1);
}

// ------------------------------------------------------------------ warnings

TEST_F(ArvoreTest, AccountSituationWarnings) {
  Cenario();
  const TNoArvore nada;
  Montar();
  // With every account in an ordinary situation, no scope gives a code; an empty node with the
  // whole-tree scope gives none either.
  EXPECT_EQ(arvore->AvisoSituacaoConta(nada, TArvore::EscopoAviso::Tudo), "");
  EXPECT_EQ(arvore->AvisoSituacaoConta(Empresa("BETA COMERCIO"), TArvore::EscopoAviso::Empresa), "");
  EXPECT_EQ(arvore->AvisoSituacaoConta(Trabalhador("BETA COMERCIO", "ANA LIMA"), TArvore::EscopoAviso::Trabalhador),
            "");

  // ANA's accounts not located by the bank.
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_CONTA_EMPREGADO = 3", ana);
  // The tree is rebuilt because these warnings read the account situations held in the records.
  // Without a rebuild, the update would go unseen.
  Montar();
  // The same cause gets a code for each scope: 0416 for the whole tree, 0417 for the employer and
  // 0418 for the worker. BRUNO has no accounts, so he gets no warning.
  EXPECT_EQ(arvore->AvisoSituacaoConta(nada, TArvore::EscopoAviso::Tudo), "0416");
  EXPECT_EQ(arvore->AvisoSituacaoConta(Empresa("BETA COMERCIO"), TArvore::EscopoAviso::Empresa), "0417");
  EXPECT_EQ(arvore->AvisoSituacaoConta(Trabalhador("BETA COMERCIO", "ANA LIMA"), TArvore::EscopoAviso::Trabalhador),
            "0418");
  EXPECT_EQ(arvore->AvisoSituacaoConta(Trabalhador("BETA COMERCIO", "BRUNO COSTA"), TArvore::EscopoAviso::Trabalhador),
            "");

  // The employer's own occurrence 3.
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_CONTA_EMPRESA = 3", ana);
  Montar();
  // When the employer's own occurrence is 3, the employer scope answers 0415 instead of 0417.
  EXPECT_EQ(arvore->AvisoSituacaoConta(Empresa("BETA COMERCIO"), TArvore::EscopoAviso::Empresa), "0415");
}

TEST_F(ArvoreTest, AClosedWorkerDoesNotHideTheNextOnesFromTheEmployerWarning) {
  Cenario();
  // AARAO (closed) sorts before ANA (situation 3).
  const TChaveVinculo aarao = Chave(CnpjB, PisC, 1, D(1, 1, 2013));
  InserirTrabalhador(*db, PisC, "AARAO FECHADO");
  InserirVinculo(*db, aarao, VinculoParticipavel(2));
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_CONTA_EMPREGADO = 3", ana);
  Montar();
  // The employer scope has to look past a closed worker that sorts first and still find ANA's
  // situation.
  EXPECT_EQ(arvore->AvisoSituacaoConta(Empresa("BETA COMERCIO"), TArvore::EscopoAviso::Empresa), "0417");
}

TEST_F(ArvoreTest, WarningOfABalanceOtherThanTheAccountsSum) {
  Cenario();
  // Balance from nowhere, an account of PIS situation 2 with a balance: the
  // declared 1000.00 against the accounts' 600.00 + 400.00.
  Atualizar(*db, "ZQMTBG06_INFORMACAO_RESCISAO", "IC_ORIGEM_SALDO_RESCISORIO = 'N'", ana);
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2", ana);
  Montar();
  const TNoArvore no = Trabalhador("BETA COMERCIO", "ANA LIMA");
  // The declared 1000.00 equals 600.00 + 400.00, so there is no warning.
  EXPECT_EQ(arvore->AvisoSituacaoConta(no, TArvore::EscopoAviso::Trabalhador), "");
  // There is no rebuild between these calls, yet the answer changes, so the balance check reads
  // the termination row at the time of the call. The declared 999.99 differs from the 1000.00 sum
  // and gives 0435.
  Atualizar(*db, "ZQMTBG06_INFORMACAO_RESCISAO", "VR_SALDO_RESCISORIO = 999.99", ana);
  EXPECT_EQ(arvore->AvisoSituacaoConta(no, TArvore::EscopoAviso::Trabalhador), "0435");
  Atualizar(*db, "ZQMTBG06_INFORMACAO_RESCISAO", "VR_DISSIDIO = 10", ana);  // a dissídio: no check
  EXPECT_EQ(arvore->AvisoSituacaoConta(no, TArvore::EscopoAviso::Trabalhador), "");
}

// ---------------------------------------------------------------- marking

TEST_F(ArvoreTest, MarkingAWorker) {
  Cenario();
  // Removing the pending change keeps ANA from failing with 0139.
  db->Executar("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL");
  // With BRUNO out, BETA starts without participants, and so does its icon.
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", bruno);
  Montar();
  const TNoArvore beta = Empresa("BETA COMERCIO");
  const TNoArvore no = Trabalhador("BETA COMERCIO", "ANA LIMA");
  EXPECT_EQ(v.Icone(beta), icone::EmpresaNaoParticipante);

  // Answering no to the warning leaves it unmarked.
  EXPECT_FALSE(arvore->Participar(no, v, false));
  EXPECT_EQ(EstadoNoBanco(ana), 0);

  // One call updates the database, the worker's icon and record, and the employer's icon and
  // record, and it sends no message.
  ASSERT_TRUE(arvore->Participar(no, v, true));
  EXPECT_EQ(EstadoNoBanco(ana), 1);
  EXPECT_EQ(v.Icone(no), icone::TrabalhadorParticipante);
  EXPECT_EQ(arvore->Registro(no)->EstadoMovimento, 1);
  EXPECT_EQ(v.Icone(beta), icone::EmpresaParticipante);
  EXPECT_EQ(arvore->Registro(beta)->EstadoMovimento, 1);
  EXPECT_TRUE(msg.Mensagens().empty());

  // A closed worker is not marked.
  EXPECT_FALSE(arvore->Participar(Trabalhador("ALFA OBRAS", "CARLA DIAS"), v, true));
  // The closed link keeps its state 2 in the database.
  EXPECT_EQ(EstadoNoBanco(carla), 2);
}

TEST_F(ArvoreTest, MarkingAFailingWorkerShowsTheFirstCode) {
  Cenario();
  Montar();
  // ANA has a pending cadastral change.
  const TNoArvore no = Trabalhador("BETA COMERCIO", "ANA LIMA");
  // Marking a single worker reports the failure as one error message starting "FE0139 - " and in
  // CodigoErro. It records no inconsistency for the closing listing.
  EXPECT_FALSE(arvore->Participar(no, v, true));
  EXPECT_EQ(EstadoNoBanco(ana), 0);
  EXPECT_EQ(arvore->CodigoErro, "0139");
  ASSERT_EQ(msg.Mensagens().size(), 1u);
  EXPECT_EQ(msg.Ultima().tipo, ui::TipoMensagem::Erro);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0139 - ", 0), 0u) << msg.Ultima().texto;
  EXPECT_TRUE(CodigosFechamento().empty());
}

TEST_F(ArvoreTest, MarkingAnEmployerRecordsTheFailuresAndMarksTheOthers) {
  Cenario();
  const TChaveVinculo dora = Chave(CnpjB, PisC, 1, D(1, 1, 2013));
  InserirTrabalhador(*db, PisC, "CARLA DIAS");
  InserirVinculo(*db, dora, VinculoParticipavel(0));
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", bruno);
  Montar();
  const TNoArvore beta = Empresa("BETA COMERCIO");
  // ANA fails (pending change); BRUNO and CARLA are marked.
  EXPECT_FALSE(arvore->ParticiparEmpresa(beta, v, true));
  EXPECT_EQ(EstadoNoBanco(ana), 0);
  EXPECT_EQ(EstadoNoBanco(bruno), 1);
  EXPECT_EQ(EstadoNoBanco(dora), 1);
  EXPECT_EQ(v.Icone(beta), icone::EmpresaParticipante);
  EXPECT_EQ(CodigosFechamento(), std::vector<int>{139});
  EXPECT_TRUE(msg.Mensagens().empty());

  TInconsistencia inc(db->Sessao());
  // The closing listing gives every field as text: the PIS as digits, the category with two digits
  // and the admission date as dd/mm/yyyy.
  ASSERT_TRUE(inc.ListarFechamento());
  EXPECT_EQ(inc.TipoInscricaoResponsavel, "1");
  EXPECT_EQ(inc.InscricaoResponsavel, "11222333000181");
  EXPECT_EQ(inc.RazaoSocialResponsavel, "ESCRITORIO RESPONSAVEL");
  EXPECT_EQ(inc.InscricaoEmpresa, "98765432000198");
  EXPECT_EQ(inc.RazaoSocialEmpresa, "BETA COMERCIO");
  EXPECT_EQ(inc.Pis, "20000000013");
  EXPECT_EQ(inc.NomeEmpregado, "ANA LIMA");
  EXPECT_EQ(inc.Categoria, "01");
  EXPECT_EQ(inc.DataAdmissao, "01/02/2010");

  // Unmarking the employer takes back its marked links only.
  arvore->RetirarEmpresa(beta, v, {1});
  EXPECT_EQ(EstadoNoBanco(bruno), 0);
  EXPECT_EQ(EstadoNoBanco(dora), 0);
  EXPECT_EQ(v.Icone(beta), icone::EmpresaNaoParticipante);
  EXPECT_EQ(v.Icone(Trabalhador("BETA COMERCIO", "BRUNO COSTA")), icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(arvore->ContarParticipantes(), 0);
}

TEST_F(ArvoreTest, MarkingAnEmployerWithoutSituation3LeavesOutTheAccountsNotFound) {
  Cenario();
  db->Executar("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL");
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_CONTA_EMPREGADO = 3", ana);
  Montar();
  // When the third argument is false, the call still answers true but leaves out ANA, whose
  // accounts are in situation 3. When it is true, she is marked.
  EXPECT_TRUE(arvore->ParticiparEmpresa(Empresa("BETA COMERCIO"), v, false));
  EXPECT_EQ(EstadoNoBanco(ana), 0);
  EXPECT_TRUE(arvore->ParticiparEmpresa(Empresa("BETA COMERCIO"), v, true));
  EXPECT_EQ(EstadoNoBanco(ana), 1);
}

TEST_F(ArvoreTest, MarkingAWhollyClosedEmployerChangesNothingAndKeepsIcon24) {
  Cenario();
  Montar();
  const TNoArvore alfa = Empresa("ALFA OBRAS");
  // The call succeeds without doing anything: CARLA stays closed, the icon stays closed and no
  // inconsistency is recorded.
  EXPECT_TRUE(arvore->ParticiparEmpresa(alfa, v, true));
  EXPECT_EQ(v.Icone(alfa), icone::EmpresaFechada);
  EXPECT_EQ(EstadoNoBanco(carla), 2);
  EXPECT_TRUE(CodigosFechamento().empty());
}

TEST_F(ArvoreTest, MarkingAllAnswersWhetherAnyFailed) {
  Cenario();
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", bruno);
  Montar();
  // ParticiparTodos answers true when some link failed, here ANA with her pending change; BRUNO is
  // marked and CARLA stays closed.
  EXPECT_TRUE(arvore->ParticiparTodos(v, true));  // ANA failed
  EXPECT_EQ(EstadoNoBanco(bruno), 1);
  EXPECT_EQ(EstadoNoBanco(carla), 2);
  db->Executar("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL");
  Montar();
  EXPECT_FALSE(arvore->ParticiparTodos(v, true));
  EXPECT_EQ(EstadoNoBanco(ana), 1);
  // The 3 are ANA, BRUNO and BETA; CARLA, being closed, is not marked.
  EXPECT_EQ(arvore->ContarParticipantes(), 3);  // ANA, BRUNO and BETA
}

TEST_F(ArvoreTest, APendingFullValidationThatFailsTakesTheLinkOutOfTheMovement) {
  Cenario();
  // BRUNO, marked, is flagged for the full validation and now fails it.
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_VALIDACAO_VINCULO = 'S', CO_CBO = '999999'", bruno);
  Montar();
  const TNoArvore no = Trabalhador("BETA COMERCIO", "BRUNO COSTA");
  // The flagged link is validated in full even though it is already marked, and failing takes it
  // back to state 0 with 337 recorded. BETA then has no participant left.
  EXPECT_FALSE(arvore->ParticiparEmpresa(Empresa("BETA COMERCIO"), v, true));
  EXPECT_EQ(EstadoNoBanco(bruno), 0);
  EXPECT_EQ(v.Icone(no), icone::TrabalhadorNaoParticipante);
  EXPECT_TRUE(arvore->Registro(no)->PendenteValidacao);
  EXPECT_EQ(v.Icone(Empresa("BETA COMERCIO")), icone::EmpresaNaoParticipante);
  const auto codigos = CodigosFechamento();
  EXPECT_NE(std::find(codigos.begin(), codigos.end(), 337), codigos.end());

  // Fixed, it passes and loses the flag.
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "CO_CBO = '252105'", bruno);
  // Without a rebuild, the corrected CBO is still seen, and passing clears the flag both in the
  // database and in the record.
  EXPECT_TRUE(arvore->Participar(no, v, true)) << arvore->CodigoErro;
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND IC_ESTADO_MOVIMENTO = 1 "
                       "AND " +
                       bruno.Condicao()),
            1);
  EXPECT_FALSE(arvore->Registro(no)->PendenteValidacao);
}

TEST_F(ArvoreTest, UnmarkingRereadsTheEmployerStateFromTheDatabase) {
  Cenario();
  Montar();
  const TNoArvore no = Trabalhador("BETA COMERCIO", "BRUNO COSTA");
  // After unmarking, BETA's state is read again from the database, where ANA is out, so BETA
  // becomes non-participating.
  arvore->Desmarcar(no, v);
  EXPECT_EQ(EstadoNoBanco(bruno), 0);
  EXPECT_EQ(v.Icone(no), icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(v.Icone(Empresa("BETA COMERCIO")), icone::EmpresaNaoParticipante);
}

TEST_F(ArvoreTest, ClosingAndUpdatingTheEmployerState) {
  Cenario();
  db->Executar("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL");
  Montar();
  const TNoArvore beta = Empresa("BETA COMERCIO");
  // Fechar updates the worker but not the employer; the employer's icon only changes through
  // AtualizarEstadoEmpresa.
  arvore->Fechar(Trabalhador("BETA COMERCIO", "BRUNO COSTA"), v);
  EXPECT_EQ(EstadoNoBanco(bruno), 2);
  EXPECT_EQ(v.Icone(Trabalhador("BETA COMERCIO", "BRUNO COSTA")), icone::TrabalhadorFechado);
  arvore->AtualizarEstadoEmpresa(beta, v);
  EXPECT_EQ(v.Icone(beta), icone::EmpresaNaoParticipante);  // ANA is still out
  arvore->Fechar(Trabalhador("BETA COMERCIO", "ANA LIMA"), v);
  // A worker node works here too: the state of its employer is updated.
  arvore->AtualizarEstadoEmpresa(Trabalhador("BETA COMERCIO", "ANA LIMA"), v);
  EXPECT_EQ(v.Icone(beta), icone::EmpresaFechada);
  EXPECT_EQ(arvore->Registro(beta)->EstadoMovimento, 2);
}

TEST_F(ArvoreTest, WithdrawingAllUnmarksTheEmployersAndWorkersOfTheSet) {
  Cenario();
  Montar();
  // {2, 3} reopens the closed and processed links to 0 and leaves the marked ones. ALFA, left with
  // an open link only, becomes non-participating.
  arvore->RetirarTodos(v, {2, 3});
  EXPECT_EQ(EstadoNoBanco(carla), 0);
  EXPECT_EQ(EstadoNoBanco(bruno), 1);
  EXPECT_EQ(v.Icone(Empresa("ALFA OBRAS")), icone::EmpresaNaoParticipante);
  arvore->RetirarTodos(v, {1});
  EXPECT_EQ(EstadoNoBanco(bruno), 0);
  EXPECT_EQ(arvore->ContarParticipantes(), 0);
}

TEST_F(ArvoreTest, ParticipationCheckRefusesAnObjectThatIsNotALink) {
  TEmpresa empresa(db->Sessao());
  try {
    // Anything that is not a link, including a null pointer, raises ENegocio before any check is
    // made.
    arvore->ValidarParticipacao(TArvore::Modo::Mensagem, &empresa, TArvore::Contexto::Participar);
    FAIL();
  } catch (const ENegocio& e) {
    EXPECT_STREQ(e.what(), "Classe não instanciada ou não é uma classe do tipo TVinculo.");
  }
  EXPECT_THROW(arvore->ValidarParticipacao(TArvore::Modo::Mensagem, nullptr, TArvore::Contexto::Participar), ENegocio);
}

TEST_F(ArvoreTest, FirstWorkerNotClosedForTheComplement) {
  Cenario();
  Montar();
  // The first worker in tree order that is not closed is ANA. When every link is closed or there
  // are no links at all, the answer is an empty node.
  EXPECT_EQ(arvore->PrimeiroTrabalhadorNaoFechado(), Trabalhador("BETA COMERCIO", "ANA LIMA"));
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
  Montar();
  EXPECT_FALSE(arvore->PrimeiroTrabalhadorNaoFechado());
  db->Executar("DELETE FROM ZQMTBG04_VINCULO_EMPREGATICIO");
  Montar();
  EXPECT_FALSE(arvore->PrimeiroTrabalhadorNaoFechado());
}

TEST_F(ArvoreTest, DeletingTheOpeningClosesTheMovement) {
  Cenario();
  // Deleting the opening also clears the session's payment date.
  arvore->ApagarAbertura();
  EXPECT_EQ(db->Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_EQ(db->Sessao().Datas().Pagamento, DataNula);
}

// ------------------------------------------------------ closing withdrawal

class RetiradaFechamento : public ArvoreTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it creates the database and the tree that the scenario
    // and Montar use.
    ArvoreTest::SetUp();
    Cenario();
    // CARLA's closing left computed amounts, a complement whose total is stale
    // and a cadastral change.
    Atualizar(*db, "ZQMTBG06_INFORMACAO_RESCISAO",
              "VR_DEPOSITO_RESCISAO = 80, VR_JAM_SALDO_RESCISORIO = 5, VR_DEPOSITO_CMPLO_SALDO = 1", carla);
    InserirComplemento(*db, carla, 2023, 12);
    InserirConta(*db, carla, 888, 100, 1, 0);
    InserirDependentes(*db, carla);
    Montar();
  }
  // Counts 1 while CARLA's computed deposit is still there and 0 once the withdrawal has cleared
  // it.
  int Computados(const TChaveVinculo& c) {
    return db->Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL AND " + c.Condicao());
  }
};

TEST_F(RetiradaFechamento, OfAnEmployerReturnsTheLinksAndClearsWhatTheClosingLeft) {
  const TNoArvore alfa = Empresa("ALFA OBRAS");
  const TNoArvore no = Trabalhador("ALFA OBRAS", "CARLA DIAS");
  // CARLA starts with one change child, which the withdrawal must remove from the view as well.
  ASSERT_EQ(v.Filhos(no).size(), 1u);
  // The current edition (February 2024) carries JAM 0.5 for December 2023: the
  // complement's deposit becomes 80.00 + 40.00 once its link is open again.
  InserirSimplificado(*db, D(1, 2, 2024), D(1, 12, 2023), 0.5);
  // The edition date is set only around the call, since the complements' deposits are computed
  // again for it, and it is cleared right after.
  db->Sessao().Datas().EditalProrata = D(1, 2, 2024);
  arvore->RetirarFechamento(alfa, v);
  db->Sessao().Datas().EditalProrata = DataNula;
  EXPECT_EQ(EstadoNoBanco(carla), 0);
  EXPECT_EQ(Computados(carla), 0);
  // Both the complement row and the stale complement total on the termination row (which was 1)
  // end up at the recomputed 120.
  EXPECT_EQ(db->Contar("ZQMTBG07_COMPLEMENTO_SALDO WHERE VR_DEPOSITO = 120 AND " + carla.Condicao()), 1);
  EXPECT_EQ(db->Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_CMPLO_SALDO = 120 AND " + carla.Condicao()), 1);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", carla), 0);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", ana), 1);  // another employer's
  EXPECT_EQ(v.Icone(alfa), icone::EmpresaNaoParticipante);
  EXPECT_EQ(v.Icone(no), icone::TrabalhadorNaoParticipante);
  EXPECT_TRUE(v.Filhos(no).empty());
  // The change record goes along with its node, so the key is no longer found as "C", while ANA's
  // change at BETA stays.
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(2, CeiA, PisC, 1, carla.DataAdmissao()), "C"));
  EXPECT_EQ(v.Filhos(Trabalhador("BETA COMERCIO", "ANA LIMA")).size(), 1u);
  EXPECT_EQ(arvore->Quantidade(), static_cast<int>(v.Quantidade()));
}

TEST_F(RetiradaFechamento, OfAWorkerAndOfEverything) {
  arvore->RetirarFechamento(Trabalhador("ALFA OBRAS", "CARLA DIAS"), v);
  EXPECT_EQ(EstadoNoBanco(carla), 0);
  EXPECT_EQ(Computados(carla), 0);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", carla), 0);
  EXPECT_EQ(v.Icone(Empresa("ALFA OBRAS")), icone::EmpresaNaoParticipante);

  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 3", carla);
  Montar();
  // From the root, closed (2) and processed (3) links are reopened everywhere, and every cadastral
  // change is deleted, ANA's at BETA included.
  arvore->RetirarFechamento(Raiz(), v);
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO IN (2, 3)"), 0);
  EXPECT_EQ(EstadoNoBanco(bruno), 1);  // marked links stay marked
  EXPECT_EQ(db->Contar("ZQMTBG05_ALTERACAO_CADASTRAL"), 0);
  // With every state listed, the count of 3 is just the three links; no change record remains to
  // be counted.
  EXPECT_EQ(arvore->ContarPorEstado({0, 1, 2, 3}, false), 3);  // no change records left
}

TEST_F(RetiradaFechamento, AnErrorHalfwayUndoesEverythingInTheDatabaseAndTheTree) {
  // The trigger makes any delete from the cadastral-change table fail partway through the
  // withdrawal.
  db->Executar("CREATE EXCEPTION E_TESTE_RETIRADA 'falha de teste'");
  db->Executar(
      "CREATE TRIGGER T_TESTE_RETIRADA FOR ZQMTBG05_ALTERACAO_CADASTRAL BEFORE DELETE AS BEGIN "
      "EXCEPTION E_TESTE_RETIRADA; END");
  const TNoArvore alfa = Empresa("ALFA OBRAS");
  const TNoArvore no = Trabalhador("ALFA OBRAS", "CARLA DIAS");
  // After the EBancoDados, every database step is undone and no transaction is left open. The tree
  // keeps its closed icons and states, along with CARLA's change node.
  EXPECT_THROW(arvore->RetirarFechamento(alfa, v), EBancoDados);
  EXPECT_EQ(EstadoNoBanco(carla), 2);
  EXPECT_EQ(Computados(carla), 1);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", carla), 1);
  EXPECT_FALSE(db->Sessao().EmTransacao());
  EXPECT_EQ(v.Icone(alfa), icone::EmpresaFechada);
  EXPECT_EQ(v.Icone(no), icone::TrabalhadorFechado);
  EXPECT_EQ(arvore->Registro(no)->EstadoMovimento, 2);
  EXPECT_EQ(arvore->Registro(alfa)->EstadoMovimento, 2);
  EXPECT_EQ(v.Filhos(no).size(), 1u);
}

// A database error while the complements' deposits are computed again (the JAM
// index table gone) is no missing index: the withdrawal is undone.
TEST_F(RetiradaFechamento, ADatabaseFailureRecalculatingTheComplementsUndoesEverything) {
  // Without the JAM index table, the recalculation fails with a database error. That error must
  // not be taken for a missing index, which would be recorded as message 372.
  db->Executar("DROP TABLE ZQMTBT17_INDICE_SIMPLIFICADO");
  db->Sessao().Datas().EditalProrata = D(1, 2, 2024);
  EXPECT_THROW(arvore->RetirarFechamento(Empresa("ALFA OBRAS"), v), EBancoDados);
  db->Sessao().Datas().EditalProrata = DataNula;
  EXPECT_EQ(EstadoNoBanco(carla), 2);
  EXPECT_EQ(Computados(carla), 1);
  EXPECT_FALSE(db->Sessao().EmTransacao());
  EXPECT_EQ(db->Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372"), 0);
}

TEST_F(RetiradaFechamento, OfALinkWithoutAdmissionDeletesOnlyItsOwnChanges) {
  // CARLA's link without an admission date, closed, with its own pending change,
  // beside her dated link of the same category.
  const TChaveVinculo semData = Chave(CeiA, PisC, 1, 0, 2);
  // The admission key is 0, so this link is told apart from CARLA's dated link of the same
  // category only by the missing date.
  InserirVinculo(*db, semData, VinculoParticipavel(2, D(1, 1, 2015)));
  InserirConta(*db, semData, 888, 100, 1, 0);
  InserirDependentes(*db, semData);
  Montar();
  ASSERT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(2, CeiA, PisC, 1, DataNula)));
  // The withdrawal must treat the null admission as a value of its own and not as a match for any
  // date: CARLA's dated link stays closed and keeps its change.
  arvore->RetirarFechamento(arvore->Atual().NoArvore, v);
  EXPECT_EQ(EstadoNoBanco(semData), 0);
  EXPECT_EQ(EstadoNoBanco(carla), 2);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", semData), 0);
  EXPECT_EQ(ContarDoVinculo(*db, "ZQMTBG05_ALTERACAO_CADASTRAL", carla), 1);
  EXPECT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(2, CeiA, PisC, 1, carla.DataAdmissao()), "C"));
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(2, CeiA, PisC, 1, DataNula), "C"));
}

// ------------------------------------------------------------ edits in step

TEST_F(ArvoreTest, InsertRenameDeleteAndReorder) {
  Cenario();
  Montar();
  const TNoArvore beta = Empresa("BETA COMERCIO");
  // A new link of ANA's PIS under GAMA, with a new name for the worker.
  TRecArvore novo;
  novo.Chave.TipoInscricao = 1;
  novo.Chave.Inscricao = CnpjC;
  novo.Chave.Pis = PisA;
  novo.Chave.Categoria = 1;
  novo.Chave.DefinirAdmissao(D(1, 1, 2020));
  novo.TipoNo = "F";
  const TNoArvore gama = Empresa("GAMA SERVICOS");
  // Adding a link of an existing PIS under a new name renames that PIS's other nodes, as BETA's
  // ANA shows.
  const TNoArvore no = arvore->IncluirNo(v, gama, "ANA LIMA SOUZA", novo, icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(v.Pai(no), gama);
  EXPECT_EQ(v.Texto(v.Filhos(beta).front()), "ANA LIMA SOUZA");  // the same PIS elsewhere
  EXPECT_EQ(arvore->ContarTrabalhadores(gama), 1);
  ASSERT_TRUE(arvore->PosicionarPrimeiroTrabalhador(1, CnpjC));
  EXPECT_EQ(arvore->Atual().NoArvore, no);
  // The new record sits right after its employer's record.
  EXPECT_EQ(arvore->Registros()[static_cast<size_t>(arvore->IndiceAtual()) - 1].NoArvore, gama);

  // A new employer.
  TRecArvore empresa;
  empresa.Chave.TipoInscricao = 1;
  empresa.Chave.Inscricao = 11444777000161;
  empresa.TipoNo = "E";
  const TNoArvore delta = arvore->IncluirNo(v, Raiz(), "DELTA", empresa, icone::EmpresaNaoParticipante);
  ASSERT_TRUE(arvore->PosicionarEmpresa(11444777000161));
  EXPECT_EQ(arvore->Atual().NoArvore, delta);

  // Renaming an employer with a new inscription carries it to its workers.
  arvore->RenomearNo(v, gama, "GAMA SERVICOS LTDA", 1, 34028316000103);
  EXPECT_EQ(v.Texto(gama), "GAMA SERVICOS LTDA");
  EXPECT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(1, 34028316000103, PisA, 1, D(1, 1, 2020))));
  EXPECT_EQ(v.Chave(no).chave.Inscricao, 34028316000103);
  // Renaming a worker renames every node of the PIS.
  arvore->RenomearNo(v, no, "ANA L SOUZA");
  EXPECT_EQ(v.Texto(v.Filhos(beta).front()), "ANA L SOUZA");

  // Removing a worker recomputes the employer; removing an employer takes its workers.
  arvore->ExcluirNo(v, Trabalhador("BETA COMERCIO", "BRUNO COSTA"));
  EXPECT_EQ(v.Icone(beta), icone::EmpresaNaoParticipante);
  EXPECT_EQ(arvore->Registro(beta)->EstadoMovimento, 0);
  // Deleting an employer removes its workers and their change records as well, so none of them can
  // be found afterwards.
  arvore->ExcluirNo(v, beta);
  EXPECT_FALSE(v.Existe(beta));
  EXPECT_FALSE(arvore->PosicionarEmpresa(CnpjB));
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(1, CnpjB, PisA, 1, D(1, 2, 2010)), "C"));
  EXPECT_EQ(arvore->Quantidade(), static_cast<int>(v.Quantidade()));

  v.Renomear(delta, "AAA");
  // Reordering follows the view's texts, so "AAA" moves to the front under the root.
  arvore->Reordenar(v);
  EXPECT_EQ(v.Filhos(Raiz()).front(), delta);
}

// Every record is found at its position by its node, and by its key as the
// first record of that key in tree order.
void ConferirIndices(TArvore& arvore, const TVisaoArvoreMemoria& v) {
  const TArrArvore& regs = arvore.Registros();
  ASSERT_EQ(regs.size(), v.Quantidade());
  for (size_t i = 0; i < regs.size(); ++i) {
    // A copy is taken so the checks compare against the values before the lookups below move the
    // current record.
    const TRecArvore r = regs[i];
    SCOPED_TRACE("registro " + std::to_string(i) + " " + v.Texto(r.NoArvore));
    ASSERT_TRUE(arvore.Posicionar(r.NoArvore));
    EXPECT_EQ(arvore.IndiceAtual(), static_cast<int>(i));
    // Registro must point into the very vector that Registros returns, not at a copy.
    EXPECT_EQ(arvore.Registro(r.NoArvore), &regs[i]);
    // The root is skipped: its key is not looked up as an employer's.
    if (i == 0) continue;
    if (r.Empresa()) {
      ASSERT_TRUE(arvore.PosicionarEmpresa(r.Chave.TipoInscricao, r.Chave.Inscricao));
      EXPECT_EQ(arvore.IndiceAtual(), static_cast<int>(i));
    } else {
      // A change shares its worker's key, and a worker comes before its change, so a key lookup
      // can land at or before the record's own index. Only a worker must be found at exactly its
      // own index.
      ASSERT_TRUE(arvore.PosicionarVinculo(r.Chave, r.TipoNo));
      EXPECT_LE(arvore.IndiceAtual(), static_cast<int>(i));
      EXPECT_EQ(arvore.Atual().Chave, r.Chave);
      if (r.Trabalhador()) {
        EXPECT_EQ(arvore.IndiceAtual(), static_cast<int>(i));
      }
    }
  }
}

TEST_F(ArvoreTest, EditsInTheMiddleKeepEveryLookupInStepWithTheOrder) {
  Cenario();
  Montar();
  ConferirIndices(*arvore, v);
  const TNoArvore alfa = Empresa("ALFA OBRAS");
  const TNoArvore bruno = Trabalhador("BETA COMERCIO", "BRUNO COSTA");
  ASSERT_TRUE(arvore->Posicionar(bruno));

  // A worker into the first employer shifts every record after it.
  TRecArvore novo;
  novo.Chave = Chave(CeiA, PisB, 3, D(1, 6, 2018), 2);
  novo.TipoNo = "F";
  const TNoArvore no = arvore->IncluirNo(v, alfa, "BRUNO COSTA", novo, icone::TrabalhadorNaoParticipante);
  // Inserting before the current record shifts the indices, but the current record must stay on
  // BRUNO's node.
  EXPECT_EQ(arvore->Atual().NoArvore, bruno);      // the current record stays on its node
  // Index 3 comes after the root, ALFA and CARLA.
  EXPECT_EQ(arvore->Registros()[3].NoArvore, no);  // root, ALFA, CARLA, the new one
  ConferirIndices(*arvore, v);

  // A new employer at the end, with a worker of ANA's PIS under a new name.
  TRecArvore empresa;
  empresa.Chave = TChaveVinculo::Empresa(1, 11444777000161);
  empresa.TipoNo = "E";
  const TNoArvore delta = arvore->IncluirNo(v, Raiz(), "DELTA", empresa, icone::EmpresaNaoParticipante);
  novo.Chave = Chave(11444777000161, PisA, 1, D(1, 1, 2020));
  arvore->IncluirNo(v, delta, "ANA LIMA SOUZA", novo, icone::TrabalhadorNaoParticipante);
  // A new link of ANA's PIS under a new name renames her node at BETA too.
  EXPECT_EQ(v.Texto(v.Filhos(Empresa("BETA COMERCIO")).front()), "ANA LIMA SOUZA");
  ConferirIndices(*arvore, v);

  // BETA takes another inscription: its records leave their keys for the new one.
  arvore->RenomearNo(v, Empresa("BETA COMERCIO"), "BETA COMERCIO", 1, 34028316000103);
  // Once BETA has the new inscription, the old key finds nothing and the change is found under the
  // new one.
  EXPECT_FALSE(arvore->PosicionarVinculo(ana));
  EXPECT_TRUE(arvore->PosicionarVinculo(TChaveVinculo(1, 34028316000103, PisA, 1, D(1, 2, 2010)), "C"));
  ConferirIndices(*arvore, v);

  // The worker is deleted together with her change child.
  arvore->ExcluirNo(v, Trabalhador("BETA COMERCIO", "ANA LIMA SOUZA"));  // with her change
  EXPECT_FALSE(arvore->PosicionarVinculo(TChaveVinculo(1, 34028316000103, PisA, 1, D(1, 2, 2010)), "C"));
  ConferirIndices(*arvore, v);
  ASSERT_TRUE(arvore->Posicionar(bruno));
  // Deleting ALFA takes its two workers with it and shifts every record after them, yet the
  // current record stays on BRUNO.
  arvore->ExcluirNo(v, alfa);  // every record before BRUNO's shifts
  EXPECT_FALSE(arvore->PosicionarVinculo(carla));
  EXPECT_EQ(arvore->Atual().NoArvore, bruno);
  ConferirIndices(*arvore, v);
}

TEST_F(ArvoreTest, RenamingAResponsibleEmployerRenamesTheRoot) {
  InserirResponsavel(*db, "A");
  Montar();
  ASSERT_TRUE(arvore->PosicionarEmpresa(CnpjA));
  // The employer record of a responsible that is also an employer shares the root's name, and
  // renaming it renames the root as well.
  arvore->RenomearNo(v, arvore->Atual().NoArvore, "ESCRITORIO NOVO");
  EXPECT_EQ(v.Texto(Raiz()), "ESCRITORIO NOVO");
}

}  // namespace
