// The participation checks of a link, each with its code and its date edges, in
// both modes: the first failure shown as a message, or every failure recorded
// as a closing inconsistency; in every context that applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/Global.h"
#include "base/Texto.h"
#include "core/tree/CenarioArvore.h"
#include "domain/Inconsistencia.h"
#include "domain/Vinculo.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Every database change in the cases targets this link. It has the same key as ANA in the
// simulation scenario: employer B, worker A, type 1, admitted 01/02/2010.
const TChaveVinculo kAna = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

using C = TArvore::Contexto;

// The default contexts of a case: each of the five contexts of TArvore that the test runs.
const std::vector<C> kTodos = {C::Participar, C::ParticiparEmpresa, C::ParticiparResp, C::Simulacao, C::Fechamento};

// One participation case: a name, a preparation, and the codes expected, checked in every listed
// context.
struct TCaso {
  const char* nome;
  // Changes the database (the link is ANA's) and may move the payment date.
  std::function<void(TBancoTeste&, TDataHora&)> preparar;
  // An empty list means the link must pass. It means true from ValidarParticipacao, nothing
  // recorded and no message.
  std::vector<int> codigos;  // recorded in inconsistency mode, in order
  // Cases whose outcome depends on the context narrow this to the contexts where that outcome
  // holds.
  std::vector<C> contextos = kTodos;
};

// Rewrites columns of ANA's rescission row. The assignments go straight into the SET clause.
void Rescisao(TBancoTeste& db, const std::string& atribuicoes) {
  Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO", atribuicoes, kAna);
}
// Rewrites columns of ANA's link row, the table whose IC_ESTADO_MOVIMENTO the tests read back.
void Vinculo(TBancoTeste& db, const std::string& atribuicoes) {
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", atribuicoes, kAna);
}
// A bank account of the link recorded `dias` days from the payment date; the
// balance then comes from the bank ("N": none declared by the employer).
void ContaGravada(TBancoTeste& db, int dias, int situacaoConta = 1) {
  // The trailing argument is the account's situation. The case with 0 there shows that such a
  // balance does not count.
  InserirConta(db, kAna, 888, 1000, 1, situacaoConta);
  // With dias = -16 and a payment on 15/02/2024, the file date is 30/01/2024. The cases put the
  // edge at 15 days on either side.
  Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "DT_GRAVACAO_ARQUIVO = " + TChaveVinculo::SQLData(kPagamento + dias),
            kAna);
  Rescisao(db, "IC_ORIGEM_SALDO_RESCISORIO = 'N'");
}
// Formats a date as the SQL literal the tables compare against.
std::string Data(TDataHora d) { return TChaveVinculo::SQLData(d); }

// Fixture with one company tree: the responsible, BETA COMERCIO, and ANA linked to it.
class Participacao : public ::testing::TestWithParam<TCaso> {
 protected:
  void SetUp() override {
    // Each test gets its own database copy, named after the running test.
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    InserirResponsavel(*db);
    InserirEmpresa(*db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(*db, PisA, "ANA LIMA");
    // The default link is unmarked (state 0) and passes every check against kPagamento.
    InserirVinculo(*db, kAna, VinculoParticipavel());
  }
  // Resets the payment date that the test body writes into the session's dates.
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  // Reads the recorded inconsistencies in the order Listar returns them. The test compares them
  // with TCaso::codigos, so order matters.
  std::vector<int> Codigos() {
    std::vector<int> r;
    TInconsistencia inc(db->Sessao());
    inc.Listar("3");
    for (; inc.TemRegistro() && !inc.Fim(); inc.Proximo()) r.push_back(inc.NumeroMensagem);
    return r;
  }

  // Reads ANA's movement state from the table, not from the tree. This is the stored value the
  // tree node must agree with.
  int Estado() {
    return db->Sessao()
        .AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + kAna.Condicao())
        ->Campo("IC_ESTADO_MOVIMENTO")
        .AsInteger();
  }

  std::unique_ptr<TBancoTeste> db;
};

// Runs each case twice per context, once per mode, and then through both bulk markings.
TEST_P(Participacao, CodesInBothModes) {
  const TCaso& caso = GetParam();
  TDataHora pagamento = kPagamento;
  // The case edits rows before the tree is built, so MontarArvore sees them. The possibly moved
  // payment date reaches the session only after building.
  caso.preparar(*db, pagamento);
  TMensageiroRoteiro msg;
  TArvore arvore(db->Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));
  db->Sessao().Datas().Pagamento = pagamento;

  for (const auto& contexto : caso.contextos) {
    SCOPED_TRACE(static_cast<int>(contexto));
    // Clears earlier records so Codigos sees only this call's failures.
    db->Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    // Loads a fresh link for each call. ValidarParticipacao can change the link object, for
    // example its pending-validation flag, so one call's object cannot leak into the next.
    TVinculo v(db->Sessao());
    v.DefinirChave(kAna);
    ASSERT_TRUE(v.CarregarPelaChave());
    // Returns true exactly when the case expects no code.
    EXPECT_EQ(arvore.ValidarParticipacao(TArvore::ModoInconsistencia, &v, contexto), caso.codigos.empty());
    EXPECT_EQ(Codigos(), caso.codigos);
    // Inconsistency mode records failures but never shows a message.
    EXPECT_TRUE(msg.Mensagens().empty());

    // Message mode: the first failure only, nothing recorded.
    db->Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    msg.Limpar();
    TVinculo v1(db->Sessao());
    v1.DefinirChave(kAna);
    ASSERT_TRUE(v1.CarregarPelaChave());
    EXPECT_EQ(arvore.ValidarParticipacao(TArvore::ModoMensagem, &v1, contexto), caso.codigos.empty());
    EXPECT_TRUE(Codigos().empty());
    if (caso.codigos.empty()) {
      EXPECT_TRUE(msg.Mensagens().empty());
      EXPECT_EQ(arvore.CodigoErro, "");
    } else {
      // Codes are zero-padded to four digits. Expected 62 becomes "0062", so the message must
      // start with "FE0062 - " and CodigoErro must equal "0062".
      const std::string codigo = texto::CompletarZeros(caso.codigos.front(), 4);
      ASSERT_EQ(msg.Mensagens().size(), 1u);
      // rfind at position 0 is a prefix test: it returns 0 only when the text starts with the
      // code.
      EXPECT_EQ(msg.Ultima().texto.rfind("FE" + codigo + " - ", 0), 0u) << msg.Ultima().texto;
      EXPECT_EQ(arvore.CodigoErro, codigo);
    }
    msg.Limpar();
  }

  // The bulk marking of the employer and of everything (links read at once,
  // states written set-based) records the same failures as the one-link path
  // and leaves the link marked exactly when it passes.
  const int estadoInicial = Estado();
  // Bulk marking is checked only in the contexts the case lists.
  for (const C contexto : {C::ParticiparEmpresa, C::ParticiparResp}) {
    if (std::find(caso.contextos.begin(), caso.contextos.end(), contexto) == caso.contextos.end()) continue;
    SCOPED_TRACE(contexto == C::ParticiparEmpresa ? "bulk employer" : "bulk everything");
    db->Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    // Updates every link row with no WHERE clause. Only ANA's link exists in this fixture.
    db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = " + std::to_string(estadoInicial));
    // A new tree per pass, so its nodes carry the restored states.
    TArvore emMassa(db->Sessao(), msg);
    TVisaoArvoreMemoria visaoMassa;
    ASSERT_TRUE(emMassa.MontarArvore(visaoMassa));
    ASSERT_TRUE(emMassa.PosicionarEmpresa(1, CnpjB));
    // The employer's node for the employer marking. For marking everything it is the view's first
    // node.
    const TNoArvore no = contexto == C::ParticiparEmpresa ? emMassa.Atual().NoArvore : visaoMassa.Primeiro();
    // PrepararMarcacao runs inside a transaction that is confirmed before AplicarMarcacao brings
    // the view up to date from the returned marking.
    db->Sessao().IniciarTransacao();
    const TArvore::TMarcacao m = emMassa.PrepararMarcacao(no, true);
    db->Sessao().ConfirmarTransacao();
    emMassa.AplicarMarcacao(m, visaoMassa);
    EXPECT_EQ(Codigos(), caso.codigos);
    // The marking reports failure exactly when a code is expected.
    EXPECT_EQ(m.falhou, !caso.codigos.empty());
    ASSERT_TRUE(emMassa.PosicionarVinculo(kAna));
    // The tree node's state must match what was written to the table.
    EXPECT_EQ(emMassa.Atual().EstadoMovimento, Estado());
    if (caso.codigos.empty()) {
      // A passing link ends marked, state 1, whatever state it started in.
      EXPECT_EQ(Estado(), 1);
    }
    EXPECT_TRUE(msg.Mensagens().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Participacao,
    ::testing::Values(
        TCaso{"passes", [](TBancoTeste&, TDataHora&) {}, {}},
        TCaso{"no_opening", [](TBancoTeste&, TDataHora& p) { p = DataNula; }, {62}},
        TCaso{"pending_registration_change",
              [](TBancoTeste& db, TDataHora&) {
                // An account whose situation is 0, together with the dependents' change, gives
                // 139.
                InserirConta(db, kAna, 888, 1000, 1, 0);
                InserirDependentes(db, kAna);
              },
              {139}},
        TCaso{"change_of_another_account_does_not_show",
              [](TBancoTeste& db, TDataHora&) {
                InserirConta(db, kAna, 777, 1000, 1, 0);
                InserirDependentes(db, kAna);  // the change names bank worker 888
              },
              {}},
        TCaso{"no_informed_values",
              [](TBancoTeste& db, TDataHora&) {
                // Zero rescission pay and zero balance give 225.
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
              },
              {225}},
        TCaso{"I3_without_values_passes",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
                // The same zero values pass when the movement code is I3.
                Vinculo(db, "CO_MOVIMENTACAO = 'I3'");
              },
              {}},
        TCaso{"rescission_01_03_2024",
              [](TBancoTeste& db, TDataHora&) { Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-03-01'"); }, {520}},
        TCaso{"rescission_29_02_2024",
              [](TBancoTeste& db, TDataHora&) { Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-02-29'"); }, {}},
        TCaso{"payment_before_the_admission", [](TBancoTeste&, TDataHora& p) { p = D(31, 1, 2010); }, {141, 223}},
        TCaso{"payment_on_the_admission_day", [](TBancoTeste&, TDataHora& p) { p = D(1, 2, 2010); }, {223}},
        TCaso{"balance_stored_16_days_before", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -16); }, {142}},
        TCaso{"balance_stored_15_days_before", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -15); }, {}},
        TCaso{"balance_stored_16_days_after", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, 16); }, {142}},
        TCaso{"situation_0_balance_does_not_count", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -16, 0); }, {}},
        TCaso{"employer_balance_does_not_count",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, -16);
                Rescisao(db, "IC_ORIGEM_SALDO_RESCISORIO = 'E'");
              },
              {}},
        TCaso{"balance_with_dissidio_does_not_count",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, -16);
                Rescisao(db, "VR_DISSIDIO = 100");
              },
              {}},
        TCaso{"balance_unlike_the_accounts_when_marking_employer_or_all",
              [](TBancoTeste& db, TDataHora&) {
                // The balance now comes from the account. Stored on the payment day, it avoids
                // 142.
                ContaGravada(db, 0);
                // The account holds 600 against the 1000 declared. With NU_SITUACAO_PIS 2 this
                // gives 454, but only when marking the employer or everything.
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
              },
              {454},
              {C::ParticiparEmpresa, C::ParticiparResp}},
        TCaso{"balance_unlike_the_accounts_in_the_other_contexts",
              [](TBancoTeste& db, TDataHora&) {
                // The same difference passes when the link is handled alone, in simulation or in
                // closing.
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
              },
              {},
              {C::Participar, C::Simulacao, C::Fechamento}},
        TCaso{"balance_equal_to_the_accounts",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                // Situation 2 with a matching balance passes.
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2", kAna);
              },
              {}},
        TCaso{"balance_unlike_the_accounts_of_a_link_already_marked",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
                // An already marked link skips the balance comparison in the bulk contexts.
                Vinculo(db, "IC_ESTADO_MOVIMENTO = 1");
              },
              {},
              {C::ParticiparEmpresa, C::ParticiparResp}},
        TCaso{"rescission_31_days_after_the_payment",
              [](TBancoTeste& db, TDataHora& p) {
                // From 01/01/2024, 01/02 is 31 days later and gives 223, while 31/01 is 30 days
                // later and passes.
                p = D(1, 1, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-02-01'");
              },
              {223}},
        TCaso{"rescission_30_days_after_the_payment",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 1, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-01-31'");
              },
              {}},
        TCaso{"payment_01_04_rescission_02_05",
              [](TBancoTeste& db, TDataHora& p) {
                // From 01/04, 02/05 is 31 days later, so 223 follows 520. The 01/05 case is 30
                // days later and has 520 only.
                p = D(1, 4, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-05-02'");
              },
              {520, 223}},
        TCaso{"payment_01_04_rescission_01_05",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 4, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-05-01'");
              },
              {520}},
        TCaso{"dissidio_after_the_payment",
              [](TBancoTeste& db, TDataHora&) {
                // A collective-agreement date one day after the payment gives 420. On the payment
                // day itself it passes.
                Rescisao(db, "VR_DISSIDIO = 100, DT_DISSIDIO = " + Data(kPagamento + 1));
              },
              {420}},
        TCaso{"dissidio_on_the_payment_day",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_DISSIDIO = 100, DT_DISSIDIO = " + Data(kPagamento));
              },
              {}},
        TCaso{"failing_pending_full_validation_stops",
              [](TBancoTeste& db, TDataHora& p) {
                // A failing pending full validation records 337 and stops there. Neither the null
                // payment date nor the 20/03 rescission is reported.
                Vinculo(db, "IC_VALIDACAO_VINCULO = 'S', CO_CBO = '999999', DT_MOVIMENTACAO_VINCULO = '2024-03-20'");
                p = DataNula;
              },
              {337}},
        TCaso{"passing_pending_full_validation_goes_on",
              [](TBancoTeste& db, TDataHora&) {
                // A pending full validation that passes lets the later checks run, so the 01/03
                // rescission still gives 520.
                Vinculo(db, "IC_VALIDACAO_VINCULO = 'S', DT_MOVIMENTACAO_VINCULO = '2024-03-01'");
              },
              {520}},
        TCaso{"several_failures_recorded_in_order",
              [](TBancoTeste& db, TDataHora&) {
                // From 15/02/2024, 20/03 is 34 days later, so the three failures are recorded in
                // check order: 225, 520, 223.
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-03-20'");
              },
              {225, 520, 223}}),
    [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nome); });

// The link starts marked with its full validation pending.
TEST(ParticipacaoVinculo, APassingFullValidationClearsThePendingMark) {
  TBancoTeste db(NomeTesteAtual());
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  InserirTrabalhador(db, PisA, "ANA LIMA");
  TVinculoTeste dados = VinculoParticipavel(1);
  dados.validacao = "S";
  InserirVinculo(db, kAna, dados);
  TMensageiroRoteiro msg;
  TArvore arvore(db.Sessao(), msg);
  db.Sessao().Datas().Pagamento = kPagamento;
  TVinculo v(db.Sessao());
  v.DefinirChave(kAna);
  ASSERT_TRUE(v.CarregarPelaChave());
  // A full validation that passes, run from the closing context, clears the object's pending flag.
  // The count checks the row has 'N' and is still marked.
  EXPECT_TRUE(arvore.ValidarParticipacao(TArvore::ModoInconsistencia, &v, C::Fechamento));
  EXPECT_FALSE(v.PendenteValidacao);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND IC_ESTADO_MOVIMENTO = 1"), 1);
  db.Sessao().Datas().Pagamento = DataNula;
}

}  // namespace

namespace {

// A link the movement table does not know (0338) or without a movement code
// (0027) cannot take part: alone it shows the code, in a bulk marking it is
// recorded naming its employer and worker, and the other links are marked.
TEST(ParticipacaoEmMassa, LinksWithoutAKnownMovementCodeAreRefusedAloneAndInBulk) {
  // Three links of one employer: one with a null movement code, one with the code 'ZZ', and one
  // that passes.
  TBancoTeste db(NomeTesteAtual());
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  const TChaveVinculo semCodigo = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  const TChaveVinculo desconhecido = Chave(CnpjB, PisB, 1, D(1, 2, 2010));
  const TChaveVinculo bom = Chave(CnpjB, PisC, 1, D(1, 2, 2010));
  InserirTrabalhador(db, PisA, "ANA LIMA");
  InserirTrabalhador(db, PisB, "BRUNO COSTA");
  InserirTrabalhador(db, PisC, "CARLA DIAS");
  for (const auto& c : {semCodigo, desconhecido, bom}) InserirVinculo(db, c, VinculoParticipavel());
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "CO_MOVIMENTACAO = NULL", semCodigo);
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "CO_MOVIMENTACAO = 'ZZ'", desconhecido);
  db.Sessao().Datas().Pagamento = kPagamento;
  TMensageiroRoteiro msg;
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));

  // Alone, Participar refuses each faulty link and shows exactly one message, prefixed with its
  // code.
  for (const auto& [chave, codigo] : {std::pair{semCodigo, "FE0027"}, std::pair{desconhecido, "FE0338"}}) {
    msg.Limpar();
    ASSERT_TRUE(arvore.PosicionarVinculo(chave));
    EXPECT_FALSE(arvore.Participar(arvore.Atual().NoArvore, visao, true));
    ASSERT_EQ(msg.Mensagens().size(), 1u);
    EXPECT_EQ(msg.Ultima().texto.rfind(std::string(codigo) + " - ", 0), 0u) << msg.Ultima().texto;
  }

  ASSERT_TRUE(arvore.PosicionarEmpresa(1, CnpjB));
  // The employer marking reports failure but records each refused link instead of showing
  // messages.
  EXPECT_FALSE(arvore.ParticiparEmpresa(arvore.Atual().NoArvore, visao, true));
  TInconsistencia inc(db.Sessao());
  inc.Listar("3");
  std::vector<std::string> linhas;
  for (; inc.TemRegistro() && !inc.Fim(); inc.Proximo())
    linhas.push_back(std::to_string(inc.NumeroMensagem) + " " + inc.Pis + " " + texto::Aparar(inc.NomeEmpregado) + " " +
                     texto::Aparar(inc.RazaoSocialEmpresa));
  // Each line gives the code, the PIS and the trimmed worker and employer names, in the order
  // Listar returns them.
  EXPECT_EQ(linhas, (std::vector<std::string>{"27 20000000013 ANA LIMA BETA COMERCIO",
                                              "338 17000000013 BRUNO COSTA BETA COMERCIO"}));
  ASSERT_TRUE(arvore.PosicionarVinculo(bom));
  // The passing link is marked even though its siblings failed.
  EXPECT_EQ(arvore.Atual().EstadoMovimento, 1);
  // The payment date set on the session is reset to null before the test ends.
  db.Sessao().Datas().Pagamento = DataNula;
}

}  // namespace
