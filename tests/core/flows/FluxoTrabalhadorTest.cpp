// The worker form's flow: the 26-step chain's first failure with its code, page
// and field, the balance base a save stores, Salvar and Excluir with the
// database and the tree after the commit, the complements a dissídio removes,
// and writes that fail half-way leaving both as they were.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "domain/Trabalhador.h"
#include "flows/FluxoTrabalhador.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Tests TFluxoTrabalhador against a database seeded with the responsible and company B. The
// parameterised suites check three things: that Salvar stops at the first failing rule with its
// code, page and field; that Excluir's question depends on the link's state; and that the static
// RegraSaldoBase places a stored balance according to its origin. The other tests insert through
// Incluir, reload with Carregar, edit and save again, then check the rows, the tree node and that
// no transaction stays open. Triggers made by Falhar fail a chosen write to show it rolled back.
// kNovo is the key the valid fields produce: PIS B at company B, admitted 01/02/2010.
const TChaveVinculo kNovo = Chave(CnpjB, PisB, 1, D(1, 2, 2010));

// A new link of PIS B at company B that every rule accepts.
TCamposTrabalhador TrabalhadorValido() {
  TCamposTrabalhador c;
  // The PIS is typed with its mask and comes back from Carregar as the bare digits 17000000013.
  c.pis = "170.00000.01-3";
  c.categoria = "01";
  c.nome = "MARIA SOUZA";
  c.sexo = "2";
  c.grauInstrucao = "7";
  c.cbo = "252105";
  c.ctps = "1234567";
  c.serie = "12345";
  // Dates are typed as dd/mm/yyyy. The option date equals the admission date, and blanking it is
  // refused at the admission field.
  c.nascimento = "10/05/1980";
  c.admissao = "01/02/2010";
  c.opcao = "01/02/2010";
  c.movimentacao = "I1";
  c.dataMovimentacao = "05/02/2024";
  c.aviso = "1";
  c.horas = "44";
  c.saque = "01";
  // Amounts use a comma for decimals and a dot for thousands, so "1.000,00" is one thousand. This
  // employer balance is what Carregar and SaldoArmazenado later read back.
  c.remuneracaoAnterior = "0,00";
  c.remuneracaoRescisao = "1.000,00";
  c.saldoEmpresa = "1.000,00";
  c.pensao = "N";
  return c;
}

class FluxoTrabalhador : public ::testing::Test {
 protected:
  // Only the responsible and B are seeded here. Tests add their own rows or triggers before
  // calling Montar, so the tree is built over them.
  FluxoTrabalhador() : db(NomeTesteAtual()) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  }
  // A failed ASSERT returns from Montar only, which leaves fluxo unset.
  void Montar() {
    arvore = std::make_unique<TArvore>(db.Sessao(), msg);
    ASSERT_TRUE(arvore->MontarArvore(visao));
    fluxo = std::make_unique<TFluxoTrabalhador>(*arvore, visao, db.Sessao(), msg);
  }
  // The stored new link (inserted through the flow).
  void Incluir() {
    // The scripted Yes answers the save's question. Limpar clears the insert's messages, so a
    // later Codigos check sees only the next call's codes.
    msg.Responder(ui::ResultadoSim);
    ASSERT_TRUE(fluxo->Salvar(TrabalhadorValido(), ModoEdicao::Inserindo, 1, CnpjB).Feito()) << Codigos(msg).back();
    msg.Limpar();
  }
  // Answers a default TNoArvore when the key is not in the tree; the tests read that as false.
  TNoArvore No(const TChaveVinculo& c) { return arvore->PosicionarVinculo(c) ? arvore->Atual().NoArvore : TNoArvore{}; }
  std::string Coluna(const std::string& tabela, const std::string& coluna, const TChaveVinculo& c) {
    return Texto(db, "SELECT " + coluna + " FROM " + tabela + " WHERE " + c.Condicao(), coluna);
  }
  // The exception and trigger names are fixed, so Falhar can be called only once per test
  // database. momento is the trigger's timing and event, such as "BEFORE UPDATE".
  void Falhar(const std::string& tabela, const std::string& momento) {
    db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
    db.Executar("CREATE TRIGGER T_TESTE_FALHA FOR " + tabela + " " + momento +
                " AS BEGIN EXCEPTION E_TESTE_FALHA; END");
  }

  TBancoTeste db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TFluxoTrabalhador> fluxo;
};

// ObterDados is static and runs the rule chain by itself, filling t. On a refusal, the streamed
// code and field name the first failing rule.
TEST_F(FluxoTrabalhador, TheValidFieldsPassTheChain) {
  Montar();
  TTrabalhador t(db.Sessao());
  const TResultadoFormulario r =
      TFluxoTrabalhador::ObterDados(TrabalhadorValido(), 1, CnpjB, t, TUtilitarios(db.Sessao(), msg));
  EXPECT_TRUE(r.Feito()) << r.codigo << " " << r.campo;
}

// campos holds key and value overrides applied in order. pagina is the form page expected to be
// shown, 0 or 1.
struct TCasoRegraTrabalhador {
  const char* nome;
  std::vector<std::pair<const char*, const char*>> campos;
  const char* codigo;
  int pagina;
  const char* campo;
};

// Each case breaks the valid fields in one place. Only the dissídio date and the alimony type
// report page 1, and the telephone case types a number with no area code so that the ddd field is
// reported.
const TCasoRegraTrabalhador kRegrasTrabalhador[] = {
    {"pis_check_digit", {{"pis", "17000000014"}}, "400109", 0, "pis"},
    {"letters_in_the_pis", {{"pis", "1700000001A"}}, "400109", 0, "pis"},
    {"cpf_check_digit", {{"cpf", "12345678900"}}, "400038", 0, "cpf"},
    {"no_name", {{"name", ""}}, "400093", 0, "name"},
    {"name_with_a_quote", {{"name", "MARIA D'AVILA"}}, "400093", 0, "name"},
    {"no_birth_date", {{"birth", ""}}, "400329", 0, "birth"},
    {"birth_date_not_a_date", {{"birth", "31/02/1980"}}, "400055", 0, "birth"},
    {"no_admission", {{"admission", ""}}, "400039", 0, "admission"},
    {"locked_option_points_to_the_admission", {{"option", ""}}, "400057", 0, "admission"},
    {"no_movement_date", {{"movement-date", ""}}, "400050", 0, "movement-date"},
    {"dissidio_date_not_a_date", {{"dissidio-date", "32/01/2024"}}, "400048", 1, "dissidio-date"},
    {"unknown_alimony_type", {{"alimony", "X"}}, "400082", 1, "alimony"},
    {"telephone_without_area_code", {{"ddd", ""}, {"phone", "32345678"}}, "400502", 0, "ddd"},
};

class RegrasTrabalhador : public FluxoTrabalhador, public ::testing::WithParamInterface<TCasoRegraTrabalhador> {};

// A refused save shows only its refusal and leaves no link row.
TEST_P(RegrasTrabalhador, TheFirstFailingStepGivesItsCodePageAndField) {
  Montar();
  TCamposTrabalhador campos = TrabalhadorValido();
  for (const auto& [chave, valor] : GetParam().campos) *campos.Campo(chave) = valor;
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Inserindo, 1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::Recusado);
  EXPECT_EQ(r.codigo, GetParam().codigo);
  EXPECT_EQ(r.pagina, GetParam().pagina);
  EXPECT_EQ(r.campo, GetParam().campo);
  EXPECT_EQ(Codigos(msg), std::vector<std::string>{GetParam().codigo});
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegrasTrabalhador, ::testing::ValuesIn(kRegrasTrabalhador),
                         [](const ::testing::TestParamInfo<TCasoRegraTrabalhador>& i) {
                           return std::string(i.param.nome);
                         });

// The question 400146 is answered Yes and 400078 follows. With no bank accounts, the typed
// employer balance is stored with origin E.
TEST_F(FluxoTrabalhador, InsertAddsTheNodeUnderTheCompanyAfterTheCommit) {
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(TrabalhadorValido(), ModoEdicao::Inserindo, 1, CnpjB);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"400146", "400078"}));
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG04_VINCULO_EMPREGATICIO", kNovo), 1);
  EXPECT_EQ(Coluna("ZQMTBG06_INFORMACAO_RESCISAO", "IC_ORIGEM_SALDO_RESCISORIO", kNovo), "E");
  // The returned node is the one found by the key, labelled with the name, and its parent is
  // company B's node.
  ASSERT_TRUE(r.no);
  EXPECT_EQ(visao.Texto(r.no), "MARIA SOUZA");
  EXPECT_EQ(r.no, No(kNovo));
  EXPECT_EQ(visao.Chave(visao.Pai(r.no)).chave.Inscricao, CnpjB);
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// Saving the same fields again is refused with 400208 as an information message, and company B
// still has a single child.
TEST_F(FluxoTrabalhador, ALinkAlreadyOnFileIsRefused) {
  Montar();
  Incluir();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(TrabalhadorValido(), ModoEdicao::Inserindo, 1, CnpjB);
  EXPECT_EQ(r.codigo, "400208");
  EXPECT_EQ(msg.Ultima().tipo, ui::TipoMensagem::Informacao);
  EXPECT_EQ(visao.Filhos(visao.Pai(No(kNovo))).size(), 1u);
}

// Carregar gives the stored values in display form: the PIS unmasked, amounts formatted, and
// "0,00" for the TORVI balance while no account exists.
TEST_F(FluxoTrabalhador, TheStoredLinkComesBackAsKeyed) {
  Montar();
  Incluir();
  const auto campos = fluxo->Carregar(kNovo);
  ASSERT_TRUE(campos);
  EXPECT_EQ(campos->pis, "17000000013");
  EXPECT_EQ(campos->nome, "MARIA SOUZA");
  EXPECT_EQ(campos->admissao, "01/02/2010");
  EXPECT_EQ(campos->saldoEmpresa, "1.000,00");
  EXPECT_EQ(campos->saldoTorvi, "0,00");
}

// An alter asks 400147 and ends with 400001, and the node takes the new name.
TEST_F(FluxoTrabalhador, AlterRelabelsTheNode) {
  Montar();
  Incluir();
  TCamposTrabalhador campos = *fluxo->Carregar(kNovo);
  campos.nome = "MARIA SOUZA LIMA";
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando, 1, CnpjB);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"400147", "400001"}));
  EXPECT_EQ(visao.Texto(No(kNovo)), "MARIA SOUZA LIMA");
}

// With an account of 800 on file and 800 shown as the TORVI balance, the save stores 800 with
// origin C.
TEST_F(FluxoTrabalhador, ABankBalanceMakesTheOriginC) {
  Montar();
  Incluir();
  InserirConta(db, kNovo, 888, 800);
  TCamposTrabalhador campos = *fluxo->Carregar(kNovo);
  campos.saldoTorvi = "800,00";
  msg.Responder(ui::ResultadoSim);
  ASSERT_TRUE(fluxo->Salvar(campos, ModoEdicao::Alterando, 1, CnpjB).Feito());
  EXPECT_EQ(Coluna("ZQMTBG06_INFORMACAO_RESCISAO", "IC_ORIGEM_SALDO_RESCISORIO", kNovo), "C");
  EXPECT_EQ(Coluna("ZQMTBG06_INFORMACAO_RESCISAO", "VR_SALDO_RESCISORIO", kNovo), "800");
  EXPECT_DOUBLE_EQ(fluxo->SaldoContas(kNovo, true), 800);
}

// The first save has no scripted answer, so the question 400371 defaults to No and the complement
// stays. With Yes, the same save removes it.
TEST_F(FluxoTrabalhador, ADissidioWithComplementsAsksAndRemovesThemInTheSameTransaction) {
  Montar();
  Incluir();
  InserirComplemento(db, kNovo, 2023, 5);
  TCamposTrabalhador campos = *fluxo->Carregar(kNovo);
  campos.dataDissidio = "01/03/2024";
  campos.valorDissidio = "100,00";
  campos.remuneracaoRescisao = "0,00";
  campos.saldoEmpresa = "0,00";
  // No by default: nothing changes.
  TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando, 1, CnpjB);
  EXPECT_EQ(r.codigo, "400371");
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG07_COMPLEMENTO_SALDO", kNovo), 1);
  msg.Responder(ui::ResultadoSim);
  r = fluxo->Salvar(campos, ModoEdicao::Alterando, 1, CnpjB);
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG07_COMPLEMENTO_SALDO", kNovo), 0);
}

// Because the worker row is written before the link, failing the link's update shows that the
// worker's new name was rolled back too.
TEST_F(FluxoTrabalhador, AFailedAlterIsShownAndLeavesRowsAndTree) {
  Montar();
  Incluir();
  // The worker row is written first, then the link.
  Falhar("ZQMTBG04_VINCULO_EMPREGATICIO", "BEFORE UPDATE");
  TCamposTrabalhador campos = *fluxo->Carregar(kNovo);
  campos.nome = "MARIA SOUZA LIMA";
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(campos, ModoEdicao::Alterando, 1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  // The question 400147 was answered, and then 400144 reports the failure.
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"400147", "400144"}));
  EXPECT_EQ(
      Texto(db, "SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " + std::to_string(PisB), "NO_EMPREGADO"),
      "MARIA SOUZA");
  EXPECT_EQ(visao.Texto(No(kNovo)), "MARIA SOUZA");
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// The trigger exists before the tree is built. After the failure no worker or link row exists, and
// the view still holds only its two nodes, the root and company B.
TEST_F(FluxoTrabalhador, AFailedInsertLeavesNothing) {
  Falhar("ZQMTBG06_INFORMACAO_RESCISAO", "BEFORE INSERT");
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(TrabalhadorValido(), ModoEdicao::Inserindo, 1, CnpjB);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(db.Contar("ZQMTBG03_EMPREGADO"), 0);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  EXPECT_EQ(visao.Quantidade(), 2u);
}

// estado is the seeded link's state, and codigo is the question PerguntaExclusao is expected to
// pick.
struct TCasoExclusaoTrabalhador {
  const char* nome;
  int estado;
  const char* codigo;
};

// States 0 and 1 ask 400036, while states 2 and 3 ask 400445.
const TCasoExclusaoTrabalhador kExclusoes[] = {
    {"open_link", 0, "400036"},
    {"marked_link", 1, "400036"},
    {"closed_link", 2, "400445"},
    {"guide_processed_link", 3, "400445"},
};

class ExclusaoTrabalhador : public FluxoTrabalhador, public ::testing::WithParamInterface<TCasoExclusaoTrabalhador> {};

// The link has a complement so the delete can be seen removing it. The first Excluir has no
// scripted answer and writes nothing; after Yes, the link row, its complement and its node are
// gone, and 400068 is shown last.
TEST_P(ExclusaoTrabalhador, TheStateChoosesTheQuestionAndYesDeletes) {
  InserirTrabalhador(db, PisA);
  const TChaveVinculo c = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  InserirVinculo(db, c, VinculoParticipavel(GetParam().estado));
  InserirComplemento(db, c, 2023, 5);
  Montar();
  EXPECT_EQ(fluxo->PerguntaExclusao(c), GetParam().codigo);
  EXPECT_EQ(fluxo->Excluir(c).desfecho, DesfechoFormulario::NaoConfirmado);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG04_VINCULO_EMPREGATICIO", c), 1);
  msg.Responder(ui::ResultadoSim);
  ASSERT_TRUE(fluxo->Excluir(c).Feito());
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG04_VINCULO_EMPREGATICIO", c), 0);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG07_COMPLEMENTO_SALDO", c), 0);
  EXPECT_FALSE(No(c));
  EXPECT_EQ(Codigos(msg).back(), "400068");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExclusaoTrabalhador, ::testing::ValuesIn(kExclusoes),
                         [](const ::testing::TestParamInfo<TCasoExclusaoTrabalhador>& i) {
                           return std::string(i.param.nome);
                         });

// Failing the link's own delete shows that the rescission row, deleted earlier in the same
// transaction, comes back.
TEST_F(FluxoTrabalhador, AFailedDeleteLeavesRowsAndTree) {
  InserirTrabalhador(db, PisA);
  const TChaveVinculo c = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  InserirVinculo(db, c);
  // The rescission row goes before the link itself.
  Falhar("ZQMTBG04_VINCULO_EMPREGATICIO", "BEFORE DELETE");
  Montar();
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo->Excluir(c).desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(ContarDoVinculo(db, "ZQMTBG06_INFORMACAO_RESCISAO", c), 1);
  EXPECT_TRUE(No(c));
  EXPECT_EQ(Codigos(msg).back(), "400144");
}

// An unknown PIS copies nothing. A known one copies the name, CTPS and birth date and clears the
// category and withdrawal code. A CPF holding only its mask counts as nothing typed, so no
// question is shown.
TEST_F(FluxoTrabalhador, LeavingThePisOfAWorkerOnFileCopiesItsData) {
  InserirTrabalhador(db, PisA, "JOSE DA SILVA");
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)));
  Montar();
  TCamposTrabalhador campos;
  campos.pis = "999.99999.99-9";
  EXPECT_EQ(fluxo->SairPis(campos), TFluxoTrabalhador::CopiaPis::SemTrabalhador);
  campos.pis = std::to_string(PisA);
  campos.categoria = "01";
  campos.saque = "01";
  campos.cpf = "   .   .   -  ";  // only the mask: nothing typed, nothing asked
  EXPECT_EQ(fluxo->SairPis(campos), TFluxoTrabalhador::CopiaPis::Copiada);
  EXPECT_TRUE(msg.Mensagens().empty());
  EXPECT_EQ(campos.nome, "JOSE DA SILVA");
  EXPECT_EQ(campos.ctps, "1234567");
  EXPECT_EQ(campos.nascimento, "10/05/1980");
  EXPECT_EQ(campos.categoria, "");
  EXPECT_EQ(campos.saque, "");
}

// A typed name makes the copy ask 400453, defaulting to No, which keeps the name. With Yes, the
// stored name replaces it.
TEST_F(FluxoTrabalhador, ThePisCopyAsksFirstWhenDataWasTyped) {
  InserirTrabalhador(db, PisA, "JOSE DA SILVA");
  InserirVinculo(db, Chave(CnpjB, PisA, 1, D(1, 2, 2010)));
  Montar();
  TCamposTrabalhador campos;
  campos.pis = std::to_string(PisA);
  campos.nome = "OUTRO NOME";
  EXPECT_EQ(fluxo->SairPis(campos), TFluxoTrabalhador::CopiaPis::Recusada);
  EXPECT_EQ(Codigos(msg), std::vector<std::string>{"400453"});
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  EXPECT_EQ(campos.nome, "OUTRO NOME");
  msg.Responder(ui::ResultadoSim);
  EXPECT_EQ(fluxo->SairPis(campos), TFluxoTrabalhador::CopiaPis::Copiada);
  EXPECT_EQ(campos.nome, "JOSE DA SILVA");
}

// torvi and empresa are the values expected to be shown, with nullopt meaning the typed employer
// balance is kept. escolha and empresaAberta are the enable flags expected.
struct TCasoSaldoBase {
  const char* nome;
  ModoEdicao modo;
  const char* origem;
  bool contaComSaldo;
  const char* dataDissidio;
  const char* movimentacao;
  const char* torvi;                   // the TORVI balance shown
  std::optional<std::string> empresa;  // the employer's; nullopt: as typed
  bool escolha, empresaAberta;
};

// Each case stores a balance of 250. Origin C, or origin E with bank accounts, shows 250,00 as
// TORVI and 0,00 for the employer, with the choice enabled and the employer field closed. Origins
// E and N without accounts put 250,00 in the employer field. A dissídio date or movement I3 keeps
// the typed employer value.
const TCasoSaldoBase kSaldosBase[] = {
    {"new_worker", ModoEdicao::Inserindo, "", false, "", "I1", "0,00", std::nullopt, false, true},
    {"new_worker_with_bank_accounts", ModoEdicao::Inserindo, "", true, "", "I1", "0,00", std::nullopt, false, false},
    {"stored_employer_balance", ModoEdicao::Alterando, "E", false, "", "I1", "0,00", "250,00", false, true},
    {"stored_no_balance", ModoEdicao::Alterando, "N", false, "", "I1", "0,00", "250,00", false, true},
    {"stored_bank_balance", ModoEdicao::Alterando, "C", true, "", "I1", "250,00", "0,00", true, false},
    {"employer_origin_with_bank_accounts", ModoEdicao::Alterando, "E", true, "", "I1", "250,00", "0,00", true, false},
    {"a_dissidio", ModoEdicao::Alterando, "E", false, "01/03/2024", "I1", "0,00", std::nullopt, false, true},
    {"movement_i3", ModoEdicao::Alterando, "C", true, "", "I3", "0,00", std::nullopt, false, false},
};

// No fixture is needed, because RegraSaldoBase is static and reads no database.
class SaldoBaseTrabalhador : public ::testing::TestWithParam<TCasoSaldoBase> {};

TEST_P(SaldoBaseTrabalhador, TheRuleShowsTheStoredBalanceWhereItsOriginPutsIt) {
  const TCasoSaldoBase& c = GetParam();
  TCamposTrabalhador campos;
  campos.dataDissidio = c.dataDissidio;
  campos.movimentacao = c.movimentacao;
  const TFluxoTrabalhador::TSaldoBase b =
      TFluxoTrabalhador::RegraSaldoBase(campos, c.modo, {c.origem, 250, c.contaComSaldo});
  EXPECT_EQ(b.saldoTorvi, c.torvi);
  EXPECT_EQ(b.saldoEmpresa, c.empresa);
  EXPECT_EQ(b.escolhaHabilitada, c.escolha);
  EXPECT_EQ(b.empresaHabilitada, c.empresaAberta);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaldoBaseTrabalhador, ::testing::ValuesIn(kSaldosBase),
                         [](const ::testing::TestParamInfo<TCasoSaldoBase>& i) { return std::string(i.param.nome); });

// The accounts of 800 and 200 add up to 1000, matching the stored employer balance, so showing
// 1.000,00 passes without a message. Showing 800,00 asks 400414: No lets the save go on, and Yes
// stops it so the balance can be chosen again.
TEST_F(FluxoTrabalhador, AccountsNoLongerAddingUpToTheShownBalanceAskToChooseAgain) {
  Montar();
  Incluir();
  InserirConta(db, kNovo, 888, 800);
  InserirConta(db, kNovo, 889, 200, 2);
  const TFluxoTrabalhador::TSaldoArmazenado a = fluxo->SaldoArmazenado(kNovo);
  EXPECT_EQ(a.origem, "E");
  EXPECT_DOUBLE_EQ(a.saldo, 1000);
  EXPECT_TRUE(a.contaComSaldo);
  TCamposTrabalhador campos = *fluxo->Carregar(kNovo);
  campos.saldoTorvi = "1.000,00";
  EXPECT_TRUE(fluxo->ConferirSaldo(campos, kNovo));
  EXPECT_TRUE(msg.Mensagens().empty());
  campos.saldoTorvi = "800,00";
  msg.Responder(ui::ResultadoNao);
  EXPECT_TRUE(fluxo->ConferirSaldo(campos, kNovo));  // the save goes on
  EXPECT_EQ(Codigos(msg), std::vector<std::string>{"400414"});
  msg.Responder(ui::ResultadoSim);
  EXPECT_FALSE(fluxo->ConferirSaldo(campos, kNovo));
}

}  // namespace
