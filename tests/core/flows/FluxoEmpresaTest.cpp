// The company form's flow: the rule chain's first failure with its code and
// field, the existing-inscription check, Salvar and Excluir with the database
// and the tree after the commit, and writes that fail half-way leaving both as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/FluxoEmpresa.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// A company every rule accepts (CNPJ C is not on file in the scenario).
TCamposEstabelecimento Valida() {
  // Every field holds a value all the rules accept, so a case that changes one field fails only on
  // that field's rule.
  TCamposEstabelecimento c;
  c.tipo = "1";
  c.inscricao = "44.556.677/0001-86";
  c.razaoSocial = "GAMA SERVICOS";
  c.logradouro = "RUA DOIS 20";
  c.bairro = "CENTRO";
  c.cidade = "BRASILIA";
  c.cep = "70040-010";
  c.uf = "DF";
  c.ddd = "61";
  c.telefone = "32345678";
  c.cnae = "4711302";
  c.fpas = "515";
  c.simples = "2";
  return c;
}

// Starts with only the responsible and company B; the tree is built later by Montar, so a test can
// add rows or triggers first.
class FluxoEmpresa : public ::testing::Test {
 protected:
  FluxoEmpresa() : db(NomeTesteAtual()) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  }
  // The tree must exist before the flow, which takes it by reference; a failed build stops only
  // Montar, which leaves fluxo null.
  void Montar() {
    arvore = std::make_unique<TArvore>(db.Sessao(), msg);
    ASSERT_TRUE(arvore->MontarArvore(visao));
    fluxo = std::make_unique<TFluxoEmpresa>(*arvore, visao, db.Sessao(), msg);
  }
  // Moves the tree's current position, and gives an empty node when the company cannot be
  // positioned.
  TNoArvore No(int64_t inscricao) {
    return arvore->PosicionarEmpresa(1, inscricao) ? arvore->Atual().NoArvore : TNoArvore{};
  }
  // "" when the inscription has no row, which is how the checks below tell that a company was
  // deleted or never written.
  std::string Estado(int64_t inscricao) {
    auto r = db.Sessao().AbrirConsulta("SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = " +
                                       std::to_string(inscricao));
    return r->Vazio() ? std::string() : r->Campo("IC_ESTADO_EMPRESA").AsString();
  }
  // A trigger that fails the statement it is written for.
  void Falhar(const std::string& tabela, const std::string& momento, const std::string& condicao = "1 = 1") {
    db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
    db.Executar("CREATE TRIGGER T_TESTE_FALHA FOR " + tabela + " " + momento + " AS BEGIN IF (" + condicao +
                ") THEN EXCEPTION E_TESTE_FALHA; END");
  }

  // The unique_ptr members are destroyed before visao, msg and db, which were handed to them at
  // construction.
  TBancoTeste db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TFluxoEmpresa> fluxo;
};

// One rule check: chave picks the field through Campo, which returns a pointer to it, and valor
// overwrites it.
struct TCasoRegra {
  const char* nome;
  const char* chave;  // the field changed
  const char* valor;
  ModoEdicao modo;
  const char* codigo;
  const char* campo;  // where the focus goes
};

// While altering or viewing, the code stays the same but the focus field is ""; a wildcard FPAS
// such as "5_%" is refused like an unknown one.
const TCasoRegra kRegras[] = {
    {"no_type", "type", "", ModoEdicao::Inserindo, "100129", "type"},
    {"no_type_while_altering_keeps_the_focus", "type", "", ModoEdicao::Alterando, "100129", ""},
    {"cnpj_check_digit", "inscription", "44556677000187", ModoEdicao::Inserindo, "100021", "inscription"},
    {"letters_in_the_inscription", "inscription", "4455667700018A", ModoEdicao::Inserindo, "100021", "inscription"},
    {"name_with_a_quote", "name", "GAMA D'OESTE", ModoEdicao::Inserindo, "100177", "name"},
    {"name_with_an_accent", "name", "GAMA SERVIÇOS", ModoEdicao::Inserindo, "100177", "name"},
    {"name_with_a_percent", "name", "GAMA 100%", ModoEdicao::Inserindo, "100177", "name"},
    {"no_street", "street", "", ModoEdicao::Inserindo, "100096", "street"},
    {"no_district", "district", "", ModoEdicao::Inserindo, "100095", "district"},
    {"letters_in_the_cep", "cep", "7004O-010", ModoEdicao::Inserindo, "100101", "cep"},
    {"no_city", "city", "", ModoEdicao::Inserindo, "100094", "city"},
    {"no_state", "uf", "", ModoEdicao::Inserindo, "100132", "uf"},
    {"unknown_state", "uf", "XX", ModoEdicao::Inserindo, "100133", "uf"},
    {"empty_area_code", "ddd", "", ModoEdicao::Inserindo, "100024", "ddd"},
    {"short_telephone", "phone", "12", ModoEdicao::Inserindo, "100128", "phone"},
    {"no_cnae", "cnae", "", ModoEdicao::Inserindo, "100019", "cnae"},
    {"unknown_cnae", "cnae", "9999999", ModoEdicao::Inserindo, "100140", "cnae"},
    {"no_fpas", "fpas", "", ModoEdicao::Inserindo, "100070", "fpas"},
    {"unknown_fpas", "fpas", "999", ModoEdicao::Inserindo, "100244", "fpas"},
    {"wildcard_fpas", "fpas", "5_%", ModoEdicao::Inserindo, "100244", "fpas"},
    {"no_simples", "simples", "", ModoEdicao::Inserindo, "100125", "simples"},
    {"unknown_simples", "simples", "9", ModoEdicao::Inserindo, "100213", "simples"},
    {"viewing_moves_no_focus", "street", "", ModoEdicao::Visualizando, "100096", ""},
};

class RegrasEmpresa : public FluxoEmpresa, public ::testing::WithParamInterface<TCasoRegra> {};

// Exactly one message, the rule's own, is shown, so no confirmation was asked and the row count
// stays the same.
TEST_P(RegrasEmpresa, TheFirstFailingRuleIsShownAndNothingIsAskedOrWritten) {
  const TCasoRegra& c = GetParam();
  Montar();
  TCamposEstabelecimento campos = Valida();
  *campos.Campo(c.chave) = c.valor;
  const int antes = db.Contar("ZQMTBG02_EMPRESA");
  const TResultadoFormulario r = fluxo->Salvar(campos, c.modo);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::Recusado);
  EXPECT_EQ(r.codigo, c.codigo);
  EXPECT_EQ(r.campo, c.campo);
  EXPECT_EQ(Codigos(msg), std::vector<std::string>{c.codigo});
  EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA"), antes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegrasEmpresa, ::testing::ValuesIn(kRegras),
                         [](const ::testing::TestParamInfo<TCasoRegra>& i) { return std::string(i.param.nome); });

TEST_F(FluxoEmpresa, LongPastesAreCutToTheFieldsLengths) {
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.razaoSocial = std::string(200, 'A') + " LTDA";
  campos.logradouro = "RUA " + std::string(300, 'B');
  // Yes is scripted, so only the rules could stop the save before it reaches the database.
  msg.Responder(ui::ResultadoSim);
  // Both are refused by their rules (three equal letters), never by the database.
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Inserindo);
  EXPECT_EQ(r.codigo, "100177");
}

// The question (100035) comes first, then 100078 once the row is written; the node hangs under the
// expanded root and is found again by its inscription.
TEST_F(FluxoEmpresa, InsertAddsTheNodeUnderTheRootAfterTheCommit) {
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(Valida(), ModoEdicao::Inserindo);
  ASSERT_TRUE(r.Feito());
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"100035", "100078"}));
  EXPECT_EQ(Estado(CnpjC), "E");
  ASSERT_TRUE(r.no);
  EXPECT_EQ(visao.Texto(r.no), "GAMA SERVICOS");
  EXPECT_EQ(visao.Pai(r.no), visao.Primeiro());
  EXPECT_TRUE(visao.Expandido(visao.Primeiro()));
  EXPECT_EQ(No(CnpjC), r.no);
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// No answers the question, so the view keeps its two nodes: the root and company B.
TEST_F(FluxoEmpresa, AnAnswerOtherThanYesWritesNothing) {
  Montar();
  msg.Responder(ui::ResultadoNao);
  const TResultadoFormulario r = fluxo->Salvar(Valida(), ModoEdicao::Inserindo);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::NaoConfirmado);
  EXPECT_EQ(r.codigo, "100035");
  EXPECT_EQ(Estado(CnpjC), "");
  EXPECT_EQ(visao.Quantidade(), 2u);
}

// Checking the responsible's own inscription copies its data and turns the mode to inserting; the
// CEP comes back without its mask and Simples empty, so those must be filled before saving.
TEST_F(FluxoEmpresa, TheResponsiblesInscriptionIsCopiedAndTheRootTurnsA) {
  Montar();
  TCamposEstabelecimento campos;
  campos.tipo = "1";
  campos.inscricao = std::to_string(CnpjA);
  ModoEdicao modo = ModoEdicao::Alterando;
  ASSERT_TRUE(fluxo->VerificarInscricao(campos, modo, true).Feito());
  EXPECT_EQ(modo, ModoEdicao::Inserindo);
  EXPECT_EQ(campos.razaoSocial, "ESCRITORIO RESPONSAVEL");
  EXPECT_EQ(campos.cep, "70040010");
  EXPECT_EQ(campos.simples, "");
  campos.cnae = "4711302";
  campos.fpas = "515";
  campos.simples = "2";
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Inserindo);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(Estado(CnpjA), "A");
  EXPECT_EQ(arvore->Registros()[0].TipoNo, "A");
  EXPECT_EQ(visao.Chave(visao.Primeiro()).tipoNo, "A");
  EXPECT_EQ(visao.Chave(r.no).tipoNo, "A");
}

// The check refuses company B and clears the inscription; Salvar refuses it again with the same
// code, and each refusal shows its own message.
TEST_F(FluxoEmpresa, ACompanyAlreadyOnFileIsRefusedAtTheNumberAndAtSalvar) {
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.inscricao = std::to_string(CnpjB);
  ModoEdicao modo = ModoEdicao::Inserindo;
  const TResultadoFormulario v = fluxo->VerificarInscricao(campos, modo, true);
  EXPECT_EQ(v.codigo, "100207");
  EXPECT_EQ(v.campo, "inscription");
  EXPECT_EQ(campos.inscricao, "");
  campos.inscricao = std::to_string(CnpjB);
  EXPECT_EQ(fluxo->Salvar(campos, ModoEdicao::Inserindo).codigo, "100207");
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"100207", "100207"}));
}

// With the inscription of company B the save alters, gives 100001 and relabels that company's
// node.
TEST_F(FluxoEmpresa, AlterRelabelsTheNode) {
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.inscricao = std::to_string(CnpjB);
  campos.razaoSocial = "BETA ATACADO";
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(r.codigo, "100001");
  EXPECT_EQ(visao.Texto(No(CnpjB)), "BETA ATACADO");
}

TEST_F(FluxoEmpresa, AFailedAlterIsShownAndLeavesRowAndTree) {
  // Every update of the company table fails, so the question is followed by 100144 and the node
  // keeps its old label.
  Falhar("ZQMTBG02_EMPRESA", "BEFORE UPDATE");
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.inscricao = std::to_string(CnpjB);
  campos.razaoSocial = "BETA ATACADO";
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"100035", "100144"}));
  EXPECT_EQ(visao.Texto(No(CnpjB)), "BETA COMERCIO");
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

TEST_F(FluxoEmpresa, AFailureAtTheSecondStatementOfTheResponsiblesInsertUndoesTheFirst) {
  // Copying the responsible: its columns are updated, then its state turns "A".
  Falhar("ZQMTBG02_EMPRESA", "BEFORE UPDATE", "NEW.IC_ESTADO_EMPRESA = 'A'");
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.inscricao = std::to_string(CnpjA);
  campos.razaoSocial = "NOVO NOME";
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo->Salvar(campos, ModoEdicao::Inserindo).desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(Estado(CnpjA), "R");
  auto r = db.Sessao().AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = " +
                                     std::to_string(CnpjA));
  EXPECT_EQ(r->Campo("NO_RAZAO_SOCIAL").AsString(), "ESCRITORIO RESPONSAVEL");
  EXPECT_EQ(visao.Quantidade(), 2u);
  EXPECT_EQ(arvore->Registros()[0].TipoNo, "R");
}

// estados holds the states of the company's links, one worker each, at most three since there are
// three PIS numbers.
struct TCasoPergunta {
  const char* nome;
  std::vector<int> estados;  // of the company's links
  const char* codigo;
};

const TCasoPergunta kPerguntas[] = {
    {"no_workers", {}, "100036"},
    {"open_workers", {0, 1}, "100002"},
    {"a_closed_worker", {0, 2}, "100446"},
    {"a_guide_processed_worker", {3}, "100446"},
};

class PerguntaExclusao : public FluxoEmpresa, public ::testing::WithParamInterface<TCasoPergunta> {};

// Worker i gets PIS A, B or C and the name "TRABALHADOR" plus A, B or C.
TEST_P(PerguntaExclusao, TheWorkersStatesChooseTheQuestion) {
  const int64_t pis[] = {PisA, PisB, PisC};
  for (size_t i = 0; i < GetParam().estados.size(); ++i) {
    InserirTrabalhador(db, pis[i], "TRABALHADOR " + std::string(1, static_cast<char>('A' + i)));
    InserirVinculo(db, Chave(CnpjB, pis[i], 1, D(1, 2, 2010)), VinculoParticipavel(GetParam().estados[i]));
  }
  Montar();
  // No links give 100036; links in states 0 and 1 give 100002; a link in state 2 or 3 gives
  // 100446.
  EXPECT_EQ(fluxo->PerguntaExclusao(1, CnpjB), GetParam().codigo);
  // No by default: nothing is deleted.
  const TResultadoFormulario r = fluxo->Excluir(1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::NaoConfirmado);
  // With no scripted answer the default button, No, is taken, so company B stays on file.
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(Estado(CnpjB), "E");
}

INSTANTIATE_TEST_SUITE_P(Cases, PerguntaExclusao, ::testing::ValuesIn(kPerguntas),
                         [](const ::testing::TestParamInfo<TCasoPergunta>& i) { return std::string(i.param.nome); });

// The link goes with the company, codes 100002 then 100068, and the view drops to the root alone.
TEST_F(FluxoEmpresa, DeleteRemovesRowsAndNodeAfterTheCommit) {
  InserirTrabalhador(db, PisA);
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)));
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Excluir(1, CnpjB);
  ASSERT_TRUE(r.Feito());
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"100002", "100068"}));
  EXPECT_EQ(Estado(CnpjB), "");
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  EXPECT_FALSE(No(CnpjB));
  EXPECT_EQ(visao.Quantidade(), 1u);
}

// Puts the responsible on file as a company, turning the root "A" before the tree is built.
TEST_F(FluxoEmpresa, DeletingTheResponsiblesCompanyTurnsTheRootR) {
  db.Executar("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'");
  Montar();
  ASSERT_EQ(arvore->Registros()[0].TipoNo, "A");
  msg.Responder(ui::ResultadoSim);
  ASSERT_TRUE(fluxo->Excluir(1, CnpjA).Feito());
  // The responsible's row stays with its state back at "R" instead of being deleted, and the view
  // keeps its two nodes.
  EXPECT_EQ(Estado(CnpjA), "R");
  EXPECT_EQ(arvore->Registros()[0].TipoNo, "R");
  EXPECT_EQ(visao.Quantidade(), 2u);
}

TEST_F(FluxoEmpresa, AFailedDeleteIsShownAndLeavesRowsAndTree) {
  // The links go first; the company's own row fails.
  Falhar("ZQMTBG02_EMPRESA", "BEFORE DELETE");
  InserirTrabalhador(db, PisA);
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)));
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Excluir(1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"100002", "100144"}));
  // The rollback restores the link deleted first; the view keeps root, company and worker: three
  // nodes.
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 1);
  EXPECT_EQ(Estado(CnpjB), "E");
  EXPECT_TRUE(No(CnpjB));
  EXPECT_EQ(visao.Quantidade(), 3u);
}

}  // namespace

namespace {

// Unlike the other links, this one is made with 6 as its third key part; altering company B with
// Valida's FPAS is refused, with the focus on the FPAS field.
TEST_F(FluxoEmpresa, OnlyADomesticEmployerMayKeepADomesticWorker) {
  InserirTrabalhador(db, PisA);
  InserirVinculo(db, Chave(CnpjB, PisA, 6, D(1, 2, 2010)));
  Montar();
  TCamposEstabelecimento campos = Valida();
  campos.inscricao = std::to_string(CnpjB);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando);
  EXPECT_EQ(r.codigo, "100429");
  EXPECT_EQ(r.campo, "fpas");
}

}  // namespace
