// The participation commands as both programs run them: marking, unmarking and
// withdrawing the closing of everything, an employer or one link, with their
// refusals, questions, offers and the states they leave in the database and the
// tree.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/tree/CenarioArvore.h"
#include "flows/FluxoParticipacao.h"
#include "flows/FluxoSimulacao.h"
#include "persistence/EBancoDados.h"
#include "support/MensageiroRoteiro.h"
#include "support/ProgressoRoteiro.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// One scenario is shared by every case. kAna, kBruno and kCarla refer into it and are defined
// after it, so they are set up in order.
const TCenarioSimulacao kCenario;
const TChaveVinculo& kAna = kCenario.ana;
const TChaveVinculo& kBruno = kCenario.bruno;
const TChaveVinculo& kCarla = kCenario.carla;

enum class Comando { Marcar, Desmarcar, Retirar };
enum class Alvo { Raiz, Beta, Gama, Ana, Bruno, Carla };

using R = ResultadoParticipacao;

// Describes one participation case: its preparation, the command and target node, the queued
// answers, and the messages, states and inconsistency count expected afterwards.
struct TCasoParticipacao {
  const char* nome;
  // From the scenario (BETA with ANA and BRUNO, GAMA with CARLA, the movement
  // open) with every link out of the movement, then this.
  std::function<void(TBancoTeste&)> preparar;
  Comando comando;
  Alvo alvo;
  std::vector<int> respostas;  // the answers of the questions, in order
  bool comRelatorio;           // the shell offers the closing-inconsistency listing
  R resultado;
  std::vector<std::string> mensagens;  // codes (or texts) of the dialogs and boxes, in order
  std::map<std::string, int> estados;  // ANA, BRUNO, CARLA afterwards
  // With -1 the inconsistency table is not checked; any other value is the exact count of
  // NU_ARQUIVO 3 rows expected.
  int inconsistencias = -1;            // closing inconsistencies afterwards (-1: not looked at)
};

// Sets IC_ESTADO_MOVIMENTO for the single link matched by the key's condition.
void Estado(TBancoTeste& db, const TChaveVinculo& c, int estado) {
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = " + std::to_string(estado), c);
}
// Without the opening row, marking ends in SemAbertura with FE0062.
void SemAbertura(TBancoTeste& db) { db.Executar("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO"); }
// BRUNO's rescission falls after what this version processes (0520).
void BrunoFalha(TBancoTeste& db) {
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "DT_MOVIMENTACAO_VINCULO = '2024-03-01'", kBruno);
}
// The bank did not find ANA's account (situation 3).
void ContaDeAnaNaoLocalizada(TBancoTeste& db) { InserirConta(db, kAna, 888, 1000, 1, 3); }
// Adds one inconsistency with message 144 for NU_ARQUIVO 3, numbered from the generator. A
// successful employer marking leaves 0 of them, while a cancelled run keeps it.
void InconsistenciaAntiga(TBancoTeste& db) {
  db.Executar(
      "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
      "VALUES (GEN_ID(GEN_ZQMTBG18_ARQUIVO_ID, 1), 144, 3)");
}

// These appear as boxes without a code, so they are compared as whole texts.
const char* const kImutavel = "O item selecionado não pode ser modificado.";
const char* const kConfirmaRetirada = "Confirma a retirada da participação de movimento?";
const char* const kNadaARetirar = "Nada a retirar: nenhum vínculo fechado ou com guia processada na seleção.";

// In these cases, states 2 and 3 both block marking and unmarking and are what a withdrawal
// returns to 0, while state 1 is left as it is by a withdrawal.
const TCasoParticipacao kCasosParticipacao[] = {
    // ------------------------------------------------------------- marking
    {"marks_one_link", nullptr, Comando::Marcar, Alvo::Ana, {}, false, R::Feito, {}, {{"ANA", 1}, {"BRUNO", 0}}},
    {"marks_the_employer_and_clears_the_old_inconsistencies",
     InconsistenciaAntiga,
     Comando::Marcar,
     Alvo::Beta,
     {},
     false,
     R::Feito,
     {},
     {{"ANA", 1}, {"BRUNO", 1}, {"CARLA", 0}},
     0},
    {"marks_everything",
     nullptr,
     Comando::Marcar,
     Alvo::Raiz,
     {},
     false,
     R::Feito,
     {},
     {{"ANA", 1}, {"BRUNO", 1}, {"CARLA", 1}}},
    {"closed_link_refused",
     [](TBancoTeste& db) { Estado(db, kCarla, 3); },
     Comando::Marcar,
     Alvo::Carla,
     {},
     false,
     R::Imutavel,
     {kImutavel},
     {{"CARLA", 3}}},
    {"closed_employer_refused",
     [](TBancoTeste& db) { Estado(db, kCarla, 2); },
     Comando::Marcar,
     Alvo::Gama,
     {},
     false,
     R::Imutavel,
     {kImutavel},
     {{"CARLA", 2}}},
    {"without_opening_one_link_is_an_error",
     SemAbertura,
     Comando::Marcar,
     Alvo::Ana,
     {},
     false,
     R::SemAbertura,
     {"FE0062"},
     {{"ANA", 0}}},
    {"without_opening_everything",
     SemAbertura,
     Comando::Marcar,
     Alvo::Raiz,
     {},
     false,
     R::SemAbertura,
     {"FE0062"},
     {{"ANA", 0}, {"CARLA", 0}}},
    {"employer_failure_without_the_report_shows_FE0400",
     BrunoFalha,
     Comando::Marcar,
     Alvo::Beta,
     {ui::ResultadoSim},
     false,
     R::ComFalhas,
     {"FE0224", "FE0400"},
     {{"ANA", 1}, {"BRUNO", 0}},
     1},
    {"employer_failure_declining_the_report",
     BrunoFalha,
     Comando::Marcar,
     Alvo::Beta,
     {ui::ResultadoNao},
     true,
     R::ComFalhas,
     {"FE0224", "FE0400"},
     {{"ANA", 1}, {"BRUNO", 0}},
     1},
    {"failure_of_everything_with_the_report",
     BrunoFalha,
     Comando::Marcar,
     Alvo::Raiz,
     {ui::ResultadoSim},
     true,
     R::ComFalhas,
     {"FE0224", "<relatório>"},
     {{"ANA", 1}, {"BRUNO", 0}, {"CARLA", 1}},
     1},
    {"one_failing_link_shows_the_code",
     BrunoFalha,
     Comando::Marcar,
     Alvo::Bruno,
     {},
     false,
     R::VinculoRecusado,
     {"FE0520"},
     {{"BRUNO", 0}},
     0},
    {"account_warning_answered_no",
     ContaDeAnaNaoLocalizada,
     Comando::Marcar,
     Alvo::Ana,
     {ui::ResultadoNao},
     false,
     R::VinculoRecusado,
     {"FE0418"},
     {{"ANA", 0}}},
    {"account_warning_answered_yes",
     ContaDeAnaNaoLocalizada,
     Comando::Marcar,
     Alvo::Ana,
     {ui::ResultadoSim},
     false,
     R::Feito,
     {"FE0418"},
     {{"ANA", 1}}},
    {"employer_warning_no_leaves_the_account_out",
     ContaDeAnaNaoLocalizada,
     Comando::Marcar,
     Alvo::Beta,
     {ui::ResultadoNao},
     false,
     R::Feito,
     {"FE0417"},
     {{"ANA", 0}, {"BRUNO", 1}}},
    // ----------------------------------------------------------- unmarking
    {"unmarks_one_link",
     [](TBancoTeste& db) {
       // Only ANA is unmarked; BRUNO, marked under the same employer, stays at 1.
       Estado(db, kAna, 1);
       Estado(db, kBruno, 1);
     },
     Comando::Desmarcar,
     Alvo::Ana,
     {},
     false,
     R::Feito,
     {},
     {{"ANA", 0}, {"BRUNO", 1}}},
    {"unmarking_everything_leaves_the_closed_ones",
     [](TBancoTeste& db) {
       // Unmarking from the root sets only the marked ANA to 0; BRUNO at 3 and CARLA at 2 keep
       // their states.
       Estado(db, kAna, 1);
       Estado(db, kBruno, 3);
       Estado(db, kCarla, 2);
     },
     Comando::Desmarcar,
     Alvo::Raiz,
     {},
     false,
     R::Feito,
     {},
     {{"ANA", 0}, {"BRUNO", 3}, {"CARLA", 2}}},
    {"closed_employer_is_not_unmarked",
     [](TBancoTeste& db) { Estado(db, kCarla, 2); },
     Comando::Desmarcar,
     Alvo::Gama,
     {},
     false,
     R::Imutavel,
     {kImutavel},
     {{"CARLA", 2}}},
    // ---------------------------------------------------------- withdrawal
    {"nothing_to_withdraw", nullptr, Comando::Retirar, Alvo::Beta, {}, false, R::NadaARetirar, {kNadaARetirar}, {}},
    {"withdrawal_declined",
     [](TBancoTeste& db) { Estado(db, kCarla, 2); },
     Comando::Retirar,
     Alvo::Carla,
     {ui::ResultadoNao},
     false,
     R::Desistiu,
     {kConfirmaRetirada},
     {{"CARLA", 2}}},
    {"withdrawal_of_the_link",
     [](TBancoTeste& db) { Estado(db, kCarla, 2); },
     Comando::Retirar,
     Alvo::Carla,
     {ui::ResultadoSim},
     false,
     R::Feito,
     {kConfirmaRetirada},
     {{"CARLA", 0}}},
    {"withdrawal_of_everything",
     [](TBancoTeste& db) {
       // Withdrawing from the root resets ANA (2) and CARLA (3) to 0 and leaves BRUNO at 1, since
       // a withdrawal touches only the states it treats as closed.
       Estado(db, kAna, 2);
       Estado(db, kBruno, 1);
       Estado(db, kCarla, 3);
     },
     Comando::Retirar,
     Alvo::Raiz,
     {ui::ResultadoSim},
     false,
     R::Feito,
     {kConfirmaRetirada},
     {{"ANA", 0}, {"BRUNO", 1}, {"CARLA", 0}}},
};

// Runs each table case on a fresh database in which every link starts out of the movement.
class FluxoParticipacao : public ::testing::TestWithParam<TCasoParticipacao> {
 protected:
  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    kCenario.Inserir(*db);
    // Sets every link to 0 so that each case's preparation starts from the same states.
    db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  }
  // Clears the session's payment date after each case.
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  // Reads the state as text and converts it with std::stoi, which throws if the column does not
  // hold a number.
  int EstadoNoBanco(const TChaveVinculo& c) {
    return std::stoi(Texto(*db, "SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + c.Condicao(),
                           "IC_ESTADO_MOVIMENTO"));
  }

  std::unique_ptr<TBancoTeste> db;
};

TEST_P(FluxoParticipacao, RunsTheCommandAsBothProgramsDo) {
  const TCasoParticipacao& c = GetParam();
  // The answers are queued before the tree is read, and the messenger hands them out in order, one
  // per question.
  if (c.preparar) c.preparar(*db);
  TMensageiroRoteiro msg;
  for (int r : c.respostas) msg.Responder(r);
  TArvore arvore(db->Sessao(), msg);
  TVisaoArvoreMemoria visao;
  // The tree is loaded only after the preparation, so its nodes start from the prepared states.
  ASSERT_TRUE(arvore.RecarregarArvore(visao));

  std::vector<std::string> mostradas;
  TFluxoParticipacao fluxo(arvore, visao, db->Sessao(), msg);
  // The listing hook is set only when the case asks for it. It records a marker that is compared
  // after the boxes; without the hook, the cases expect FE0400 to be shown instead.
  if (c.comRelatorio) fluxo.ExibirInconsistenciasFechamento = [&] { mostradas.push_back("<relatório>"); };

  // Turns the target into a tree node. The root is the view's first node; the employers are
  // positioned by inscription type 1 with CnpjB or CnpjC, and the links by their keys.
  auto no = [&](Alvo a) -> TNoArvore {
    switch (a) {
      case Alvo::Raiz:
        return visao.Primeiro();
      case Alvo::Beta:
        EXPECT_TRUE(arvore.PosicionarEmpresa(1, CnpjB));
        return arvore.Atual().NoArvore;
      case Alvo::Gama:
        EXPECT_TRUE(arvore.PosicionarEmpresa(1, CnpjC));
        return arvore.Atual().NoArvore;
      case Alvo::Ana:
        EXPECT_TRUE(arvore.PosicionarVinculo(kAna));
        return arvore.Atual().NoArvore;
      case Alvo::Bruno:
        EXPECT_TRUE(arvore.PosicionarVinculo(kBruno));
        return arvore.Atual().NoArvore;
      case Alvo::Carla:
        EXPECT_TRUE(arvore.PosicionarVinculo(kCarla));
        return arvore.Atual().NoArvore;
    }
    // Every enumerator returns above, so this empty node is only a fallback.
    return {};
  };
  const TNoArvore alvo = no(c.alvo);
  // SemNo stands only until the switch sets the command's result.
  R resultado = R::SemNo;
  switch (c.comando) {
    case Comando::Marcar:
      resultado = fluxo.Marcar(alvo);
      break;
    case Comando::Desmarcar:
      resultado = fluxo.Desmarcar(alvo);
      break;
    case Comando::Retirar:
      resultado = fluxo.RetirarFechamento(alvo);
      break;
  }
  EXPECT_EQ(resultado, c.resultado);

  // Dialogs and boxes in the order shown (the boxes come alone in these cases).
  std::vector<std::string> textos;
  // Cuts each message at the first " - ", so "FE0224 - text" becomes "FE0224". A message without
  // the separator is kept whole.
  for (const auto& m : msg.Mensagens()) {
    const auto traco = m.texto.find(" - ");
    textos.push_back(traco == std::string::npos ? m.texto : m.texto.substr(0, traco));
  }
  for (const auto& b : msg.Caixas()) textos.push_back(b.texto);
  textos.insert(textos.end(), mostradas.begin(), mostradas.end());
  EXPECT_EQ(textos, c.mensagens);
  // FE0062 is informational when the whole tree was targeted and an error for a single node.
  if (!msg.Mensagens().empty() && textos.front() == "FE0062") {
    EXPECT_EQ(msg.Mensagens().front().tipo,
              c.alvo == Alvo::Raiz ? ui::TipoMensagem::Informacao : ui::TipoMensagem::Erro);
  }

  // The names in a case's estados must be one of these three; at() throws on any other name.
  const std::map<std::string, const TChaveVinculo*> vinculos = {{"ANA", &kAna}, {"BRUNO", &kBruno}, {"CARLA", &kCarla}};
  // Each listed link must agree in three places: the database state, the tree's state and the
  // node's icon.
  for (const auto& [nome, estado] : c.estados) {
    const TChaveVinculo& k = *vinculos.at(nome);
    EXPECT_EQ(EstadoNoBanco(k), estado) << nome;
    // The tree shows what the database holds.
    ASSERT_TRUE(arvore.PosicionarVinculo(k)) << nome;
    EXPECT_EQ(arvore.Atual().EstadoMovimento, estado) << nome;
    EXPECT_EQ(visao.Icone(arvore.Atual().NoArvore), IconeTrabalhador(estado)) << nome;
  }
  // Both employers are checked in every case: the state held on the employer node must equal the
  // one EstadoEmpresa gives.
  for (int64_t inscricao : {CnpjB, CnpjC}) {
    ASSERT_TRUE(arvore.PosicionarEmpresa(1, inscricao));
    EXPECT_EQ(arvore.Atual().EstadoMovimento, arvore.EstadoEmpresa(1, inscricao)) << inscricao;
  }
  if (c.inconsistencias >= 0) {
    EXPECT_EQ(db->Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), c.inconsistencias);
  }
  // Whatever the outcome, the flow must leave no transaction open.
  EXPECT_FALSE(db->Sessao().EmTransacao());
}

INSTANTIATE_TEST_SUITE_P(Cases, FluxoParticipacao, ::testing::ValuesIn(kCasosParticipacao),
                         [](const ::testing::TestParamInfo<TCasoParticipacao>& i) {
                           return std::string(i.param.nome);
                         });

// A withdrawal the database refuses leaves the database and the tree as they
// were, and the error reaches the caller.
TEST(FluxoParticipacaoErro, AFailedWithdrawalChangesNothing) {
  TBancoTeste db(NomeTesteAtual());
  kCenario.Inserir(db);
  // All three links start at 2 so that the withdrawal has something to act on, and the queued Sim
  // confirms it.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
  TMensageiroRoteiro msg;
  msg.Responder(ui::ResultadoSim);
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.RecarregarArvore(visao));
  // The table is dropped only after the tree was loaded, so that loading succeeds and the
  // confirmed withdrawal then fails inside the database.
  db.Executar("DROP TABLE ZQMTBG05_ALTERACAO_CADASTRAL");
  TFluxoParticipacao fluxo(arvore, visao, db.Sessao(), msg);
  // The error reaches the caller as an exception. Both the rows and the tree node must still show
  // 2 afterwards.
  EXPECT_ANY_THROW(fluxo.RetirarFechamento(visao.Primeiro()));
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 3);
  ASSERT_TRUE(arvore.PosicionarVinculo(kAna));
  EXPECT_EQ(arvore.Atual().EstadoMovimento, 2);
  EXPECT_EQ(visao.Icone(arvore.Atual().NoArvore), IconeTrabalhador(2));
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

}  // namespace

namespace {

// A cancel during a bulk marking, or during a simulation, keeps nothing: the
// states, the closing inconsistencies and the tree stay as they were.
TEST(FluxoMovimentoCancelado, ACancelledRunKeepsNothing) {
  TBancoTeste db(NomeTesteAtual());
  kCenario.Inserir(db);
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  BrunoFalha(db);
  InconsistenciaAntiga(db);
  db.Sessao().Datas().Pagamento = kPagamento;
  TMensageiroRoteiro msg;
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));
  // Packs two counts into one number, the marked links times 100 plus the message-144
  // inconsistencies. At the start that is 0 * 100 + 1 = 1; ANA marked would make it 101.
  auto estados = [&] {
    return db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1") * 100 +
           db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 144");
  };
  ASSERT_EQ(estados(), 1);

  TProgressoRoteiro progresso;
  // The cancel comes at stage 2 of the bulk marking. It must undo every change: states,
  // inconsistencies, the root icon and ANA's state in the tree.
  progresso.CancelarNaEtapa(ui::EtapaEmAndamento(2));
  TFluxoParticipacao fluxo(arvore, visao, db.Sessao(), msg);
  fluxo.Progresso = &progresso;
  EXPECT_EQ(fluxo.Marcar(visao.Primeiro()), ResultadoParticipacao::Cancelado);
  EXPECT_EQ(estados(), 1);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 1);
  EXPECT_EQ(visao.Icone(visao.Primeiro()), icone::Responsavel);
  ASSERT_TRUE(arvore.PosicionarVinculo(kAna));
  EXPECT_EQ(arvore.Atual().EstadoMovimento, 0);
  EXPECT_TRUE(msg.Mensagens().empty());  // no FE0224 offer for a run that was not kept
  EXPECT_FALSE(db.Sessao().EmTransacao());

  // Marked for real, then a cancelled simulation: BRUNO stays marked.
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
  ASSERT_TRUE(arvore.MontarArvore(visao));
  TProgressoRoteiro outro;
  // The simulation is cancelled at its first stage. The three marked links and the single
  // inconsistency must stay exactly as they were.
  outro.CancelarNaEtapa(ui::EtapaEmAndamento(1));
  TFluxoSimulacao simulacao(arvore, visao, db.Sessao(), msg);
  simulacao.Progresso = &outro;
  EXPECT_EQ(simulacao.Simular(visao.Primeiro()), ResultadoSimulacao::Cancelada);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
  EXPECT_EQ(db.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 1);
  EXPECT_FALSE(db.Sessao().EmTransacao());
  db.Sessao().Datas().Pagamento = DataNula;
}

}  // namespace

namespace {

// A link another copy of the program adds while the tree is shown is not in the
// run's reading: the marking refuses to write rather than mark it unchecked,
// says that another copy changed the same data (FE0521) and keeps nothing.
TEST(FluxoParticipacaoConcorrencia, ALinkAddedByAnotherCopyIsNeverMarkedUnchecked) {
  TBancoTeste db(NomeTesteAtual());
  kCenario.Inserir(db);
  db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  db.Sessao().Datas().Pagamento = kPagamento;
  TMensageiroRoteiro msg;
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  // The tree is read before the new link exists, so the new link is missing from this run's
  // reading.
  ASSERT_TRUE(arvore.MontarArvore(visao));
  // The new link is placed under CnpjB with PisC, admitted on 1/1/2016 and starting at state 0.
  const TChaveVinculo novo = Chave(CnpjB, PisC, 1, D(1, 1, 2016));
  InserirVinculo(db, novo, VinculoParticipavel(0, novo.DataAdmissao()));

  TFluxoParticipacao fluxo(arvore, visao, db.Sessao(), msg);
  // Marking from the root meets the link it never read. It ends in Concorrencia with FE0521, marks
  // nothing, leaves no transaction open and keeps ANA at 0 in the tree.
  EXPECT_EQ(fluxo.Marcar(visao.Primeiro()), ResultadoParticipacao::Concorrencia);
  ASSERT_FALSE(msg.Mensagens().empty());
  EXPECT_EQ(msg.Mensagens().back().texto.substr(0, 6), "FE0521");
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
  EXPECT_FALSE(db.Sessao().EmTransacao());
  ASSERT_TRUE(arvore.PosicionarVinculo(kAna));
  EXPECT_EQ(arvore.Atual().EstadoMovimento, 0);
  db.Sessao().Datas().Pagamento = DataNula;
}

}  // namespace
