// Settling a pending name change: each answer's outcome in the database and the
// tree, and nothing open in the database while the user is asked.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/FluxoAlteracaoPendente.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// The link whose pending change each case settles: worker A at company B, admitted 1 Feb 2010.
const TChaveVinculo kJosePendente = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

// Records, for every dialog, whether the session had a transaction open.
class TMensageiroTransacao : public TMensageiroRoteiro {
 public:
  // Holds a reference to the session, which has to outlive this messenger; here both live in the
  // same test body.
  explicit TMensageiroTransacao(TIbxUtils& sessao) : sessao_(sessao) {}
  // Reads the transaction state before the scripted answer is handed back, that is, at the moment
  // a real dialog would be waiting on the user.
  int Exibir(const ui::TPedidoMensagem& pedido) override {
    emTransacao.push_back(sessao_.EmTransacao());
    return TMensageiroRoteiro::Exibir(pedido);
  }
  // One entry for each dialog shown, in the order they were shown.
  std::vector<bool> emTransacao;

 private:
  TIbxUtils& sessao_;
};

// One case per answer to the question, with what the database and the tree must look like
// afterwards.
struct TCasoAlteracao {
  const char* nome;
  // The name written in the account row, which the flow offers in place of the registered "JOSE DA
  // SILVA".
  const char* nomeBanco;
  int resposta;
  ResultadoAlteracaoPendente resultado;
  // The message codes expected, in order; a code is the message text up to " - ".
  std::vector<std::string> codigos;
  const char* nomeCadastrado;  // afterwards
  const char* confirmacoes;    // IC_CONFIRMACAO of the link's changes afterwards
  bool noPendente;             // the change node is still there
};

// Only "yes" sets the change to "S" and only "no" removes it; "cancel" and the refused name (it
// has two spaces) leave it at "N" with its node still in the tree.
const TCasoAlteracao kCasosAlteracao[] = {
    {"yes_keeps_the_registered_name",
     "JOSE C SILVA",
     ui::ResultadoSim,
     ResultadoAlteracaoPendente::NomeCadastradoMantido,
     {"990301", "990302"},
     "JOSE DA SILVA",
     "S",
     false},
    {"no_adopts_the_banks_name",
     "JOSE C SILVA",
     ui::ResultadoNao,
     ResultadoAlteracaoPendente::NomeDoBancoAdotado,
     {"990301"},
     "JOSE C SILVA",
     "",
     false},
    {"cancel_leaves_it_pending",
     "JOSE C SILVA",
     ui::ResultadoCancelar,
     ResultadoAlteracaoPendente::Pendente,
     {"990301"},
     "JOSE DA SILVA",
     "N",
     true},
    {"invalid_bank_name",
     "JOSE  SILVA",
     ui::ResultadoNao,
     ResultadoAlteracaoPendente::NomeInvalido,
     {"990301", "990093"},
     "JOSE DA SILVA",
     "N",
     true},
};

// Carries no state of its own: each case builds its own database, tree and messenger.
class FluxoAlteracaoPendente : public ::testing::TestWithParam<TCasoAlteracao> {};

TEST_P(FluxoAlteracaoPendente, TheAnswerDecidesAndTheTreeFollows) {
  const TCasoAlteracao& c = GetParam();
  TBancoTeste db(NomeTesteAtual());
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  InserirTrabalhador(db, PisA, "JOSE DA SILVA");
  InserirVinculo(db, kJosePendente, VinculoParticipavel());
  InserirConta(db, kJosePendente, 888, 1000);
  // Writes the bank's name into the account row inserted just above, so that it differs from the
  // registered name.
  Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", std::string("NO_EMPREGADO = '") + c.nomeBanco + "'", kJosePendente);
  // The pending change names the same account, 888, keeps the registered name as its previous
  // content and is not yet confirmed ('N').
  db.Executar(std::string("INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (") + ColunasChave() +
              ", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
              ValoresChave(kJosePendente) + ", 406, 'JOSE DA SILVA', 'N', 888)");

  // Built on the session so that every dialog records whether a transaction was open.
  TMensageiroTransacao msg(db.Sessao());
  // Scripts the answer before the tree or the flow exists, so the first question shown already
  // receives it.
  msg.Responder(c.resposta);
  TArvore arvore(db.Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));
  // Positioning with "C" lands on the change node, whose parent is the worker node whose label is
  // checked at the end.
  ASSERT_TRUE(arvore.PosicionarVinculo(kJosePendente, "C"));
  const TNoArvore alteracao = arvore.Atual().NoArvore;
  const TNoArvore trabalhador = visao.Pai(alteracao);

  EXPECT_EQ(TFluxoAlteracaoPendente(arvore, visao, db.Sessao(), msg).Resolver(alteracao), c.resultado);
  std::vector<std::string> codigos;
  // When a text has no " - ", find gives npos and substr keeps the whole text.
  for (const auto& m : msg.Mensagens()) codigos.push_back(m.texto.substr(0, m.texto.find(" - ")));
  EXPECT_EQ(codigos, c.codigos);
  EXPECT_EQ(msg.Mensagens().front().botoes, ui::BotoesSimNaoCancelar);
  // No dialog may be shown with a transaction open, and none may be left open after Resolver
  // returns.
  for (bool aberta : msg.emTransacao) EXPECT_FALSE(aberta);
  EXPECT_FALSE(db.Sessao().EmTransacao());

  EXPECT_EQ(
      Texto(db, "SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisA), "NO_EMPREGADO"),
      c.nomeCadastrado);
  // The table held a single row, so the string is "S" or "N" while it exists and "" once the flow
  // deleted it.
  auto r = db.Sessao().AbrirConsulta("SELECT IC_CONFIRMACAO FROM ZQMTBG05_ALTERACAO_CADASTRAL");
  std::string confirmacoes;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) confirmacoes += r->Campo("IC_CONFIRMACAO").AsString();
  EXPECT_EQ(confirmacoes, c.confirmacoes);

  // The change node exists and the link can still be positioned with "C" only while the change
  // stays pending.
  EXPECT_EQ(visao.Existe(alteracao), c.noPendente);
  EXPECT_EQ(arvore.PosicionarVinculo(kJosePendente, "C"), c.noPendente);
  EXPECT_EQ(visao.Texto(trabalhador), c.nomeCadastrado);
  // The tree's own record count must stay equal to the view's node count after the node is
  // removed.
  EXPECT_EQ(arvore.Quantidade(), static_cast<int>(visao.Quantidade()));
}

// Each instance is named after its case's nome, so a failure names the answer that broke.
INSTANTIATE_TEST_SUITE_P(Cases, FluxoAlteracaoPendente, ::testing::ValuesIn(kCasosAlteracao),
                         [](const ::testing::TestParamInfo<TCasoAlteracao>& i) { return std::string(i.param.nome); });

}  // namespace
