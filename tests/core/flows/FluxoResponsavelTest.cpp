// The responsible form's flow: the rule chain in the form's order, the number
// exit bringing up a row on file, and Salvar with the root of the tree after the
// commit (added, renamed, re-keyed) or untouched when the save fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tree/CenarioArvore.h"
#include "flows/CamposTrabalhador.h"
#include "flows/FluxoResponsavel.h"
#include "persistence/IbxUtils.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Tests TFluxoResponsavel through an in-memory tree view and a scripted messenger. Each test seeds
// the database, builds the tree with Montar, then calls Salvar or the static SairNumero and checks
// the returned result, the codes shown, and the rows and nodes left behind. Valido builds a field
// set that every rule accepts, so each rule case changes one field and sees that rule fail alone.
// The save tests check the root node after a commit and check that a failed save leaves the root's
// caption alone with no transaction open. A last test checks how typed characters are adjusted for
// text fields.
TCamposEstabelecimento Valido(int64_t inscricao = CnpjA) {
  TCamposEstabelecimento c;
  c.tipo = "1";
  c.inscricao = std::to_string(inscricao);
  c.razaoSocial = "ESCRITORIO CONTABIL";
  c.logradouro = "RUA TRES 30";
  c.bairro = "ASA SUL";
  c.cidade = "BRASILIA";
  c.cep = "70040010";
  c.uf = "DF";
  c.ddd = "0061";
  c.telefone = "32345678";
  c.contato = "MARIA";
  c.email = "maria@escritorio.com.br";
  return c;
}

// The database is built from the current test's name. The tree and the flow are declared last, so
// they are destroyed before the session, messenger and view they were built from.
class FluxoResponsavel : public ::testing::Test {
 protected:
  FluxoResponsavel() : db(NomeTesteAtual()) {}
  // The value MontarArvore returns must match whether a responsible row was seeded; Montar(false)
  // is for an empty database. A failed ASSERT here returns from Montar only, which leaves fluxo
  // unset.
  void Montar(bool comResponsavel = true) {
    arvore = std::make_unique<TArvore>(db.Sessao(), msg);
    ASSERT_EQ(arvore->MontarArvore(visao), comResponsavel);
    fluxo = std::make_unique<TFluxoResponsavel>(*arvore, visao, db.Sessao(), msg);
  }
  // Answers the empty string when no row has that inscription, so "" means the company row is gone
  // rather than that it has a blank state.
  std::string Estado(int64_t inscricao) {
    auto r = db.Sessao().AbrirConsulta("SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_INSCRICAO = " +
                                       std::to_string(inscricao));
    return r->Vazio() ? std::string() : r->Campo("IC_ESTADO_EMPRESA").AsString();
  }

  TBancoTeste db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TFluxoResponsavel> fluxo;
};

// chave is the key that Campo uses to reach a field, valor is the bad text put into it, and codigo
// is the refusal expected from Salvar.
struct TCasoRegraResponsavel {
  const char* nome;
  const char* chave;
  const char* valor;
  const char* codigo;
};

// In the form's order: the contact and telephone come before the address.
const TCasoRegraResponsavel kRegrasResponsavel[] = {
    {"no_type", "type", "", "000129"},
    {"cei_check_digit", "type", "2", "000018"},
    {"name_with_double_blank", "name", "ESCRITORIO  CONTABIL", "000177"},
    {"contact_with_digits", "contact", "MARIA 2", "000097"},
    {"area_code_of_zeros", "ddd", "0000", "000024"},
    {"telephone_with_letters", "phone", "3234567X", "000128"},
    {"email_without_at", "email", "maria.escritorio.com", "000065"},
    {"email_with_a_quote", "email", "o'neil@x.com", "000065"},
    {"no_street", "street", "", "000096"},
    {"no_district", "district", "", "000095"},
    {"short_cep", "cep", "7004", "000101"},
    {"no_city", "city", "", "000094"},
    {"no_state", "uf", "", "000132"},
};

// Reuses the fixture's database, tree and flow for each parameter.
class RegrasResponsavel : public FluxoResponsavel, public ::testing::WithParamInterface<TCasoRegraResponsavel> {};

// Everything starts from the valid fields. Campo returns a pointer to the keyed field, so only
// that one field is replaced before the save.
TEST_P(RegrasResponsavel, TheFirstFailingRuleIsShownWithItsField) {
  InserirResponsavel(db);
  Montar();
  TCamposEstabelecimento campos = Valido();
  *campos.Campo(GetParam().chave) = GetParam().valor;
  const TResultadoFormulario r = fluxo->Salvar(campos);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::Recusado);
  EXPECT_EQ(r.codigo, GetParam().codigo);
  // Code 000018 comes from the type-2 case. Its refusal points at the inscription rather than at
  // the key that was changed, so the expected field is swapped for that one case.
  const std::string campo = r.codigo == "000018" ? "inscription" : GetParam().chave;
  EXPECT_EQ(r.campo, campo);
  // Exactly one message is expected: the refusal itself, with nothing asked before it.
  EXPECT_EQ(Codigos(msg), std::vector<std::string>{GetParam().codigo});
  // The message names the refused field by its caption.
  const std::string texto = msg.Ultima().texto;
  // The caption is the last thing in the message, after a line break and "Campo: ".
  const std::string fim = "\nCampo: " + TCamposEstabelecimento::Rotulo(campo);
  // This rules out a key whose caption is empty, where only the bare "\nCampo: " suffix would be
  // compared.
  ASSERT_FALSE(TCamposEstabelecimento::Rotulo(campo).empty()) << campo;
  // std::min keeps substr in range when the text is shorter than the suffix. In that case the
  // whole text is compared and the check fails instead of throwing.
  EXPECT_EQ(texto.substr(texto.size() - std::min(texto.size(), fim.size())), fim) << texto;
}

// gtest appends each case's nome to the test name, so the names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RegrasResponsavel, ::testing::ValuesIn(kRegrasResponsavel),
                         [](const ::testing::TestParamInfo<TCasoRegraResponsavel>& i) {
                           return std::string(i.param.nome);
                         });

// SairNumero is static and needs only the fields and the session; it answers something testable as
// a bool that holds the row on file.
TEST_F(FluxoResponsavel, TheNumberExitBringsUpARowOnFile) {
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  Montar();
  TCamposEstabelecimento campos;
  campos.tipo = "1";
  campos.inscricao = std::to_string(CnpjB);
  const auto achado = TFluxoResponsavel::SairNumero(campos, db.Sessao());
  ASSERT_TRUE(achado);
  EXPECT_EQ(achado->razaoSocial, "BETA COMERCIO");
  // The inscription comes back as the 14 stored digits, with no mask.
  EXPECT_EQ(achado->inscricao, "98765432000198");
  // CnpjC was never seeded, so nothing is found.
  campos.inscricao = std::to_string(CnpjC);
  EXPECT_FALSE(TFluxoResponsavel::SairNumero(campos, db.Sessao()));
}

// With no responsible on file the tree builds empty. The scripted Yes answers the question 000035,
// and 000078 follows the save.
TEST_F(FluxoResponsavel, TheFirstSaveAddsTheRoot) {
  Montar(false);
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(Valido());
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"000035", "000078"}));
  // The added company is stored with state "R", and its single node in the view becomes the root,
  // carrying the company name.
  EXPECT_EQ(Estado(CnpjA), "R");
  ASSERT_EQ(visao.Quantidade(), 1u);
  EXPECT_EQ(visao.Texto(visao.Primeiro()), "ESCRITORIO CONTABIL");
  EXPECT_EQ(arvore->Registros()[0].TipoNo, "R");
}

// With a responsible already on file the same save alters it, ends with code 000001 and relabels
// the root.
TEST_F(FluxoResponsavel, AlteringRenamesTheRoot) {
  InserirResponsavel(db);
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(Valido());
  ASSERT_TRUE(r.Feito()) << r.codigo;
  EXPECT_EQ(r.codigo, "000001");
  EXPECT_EQ(visao.Texto(visao.Primeiro()), "ESCRITORIO CONTABIL");
}

// SairNumero loads company B's row, and only the contact is changed before saving.
TEST_F(FluxoResponsavel, KeyingACompanysInscriptionMakesItTheResponsible) {
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  Montar();
  TCamposEstabelecimento campos = *TFluxoResponsavel::SairNumero(Valido(CnpjB), db.Sessao());
  campos.contato = "JOAO";
  msg.Responder(ui::ResultadoSim);
  ASSERT_TRUE(fluxo->Salvar(campos).Feito());
  // The former responsible row is removed entirely, B's state becomes "A", and the root record now
  // carries B's inscription and name.
  EXPECT_EQ(Estado(CnpjA), "");  // the former responsible only: deleted
  EXPECT_EQ(Estado(CnpjB), "A");
  const TRecArvore& raiz = arvore->Registros()[0];
  EXPECT_EQ(raiz.TipoNo, "A");
  EXPECT_EQ(raiz.Chave.Inscricao, CnpjB);
  EXPECT_EQ(visao.Texto(visao.Primeiro()), "BETA COMERCIO");
  // Positioning on company B finds the root record itself, which has type "A".
  ASSERT_TRUE(arvore->PosicionarEmpresa(1, CnpjB));
  EXPECT_EQ(arvore->Atual().TipoNo, "A");
}

// The trigger raises on any update of the company table, so the write fails after the question
// 000035 has been answered.
TEST_F(FluxoResponsavel, AFailedSaveIsShownAndLeavesTheTree) {
  InserirResponsavel(db);
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar("CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG02_EMPRESA BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_FALHA; END");
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = fluxo->Salvar(Valido());
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(Codigos(msg), (std::vector<std::string>{"000035", "000144"}));
  // The root keeps the seeded caption and the session has no transaction open, so nothing from the
  // save is left in the database or in the view.
  EXPECT_EQ(visao.Texto(visao.Primeiro()), "ESCRITORIO RESPONSAVEL");
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

}  // namespace

// Typed into a name or address text, a character is shown as the rule takes it:
// upper case, accent dropped, anything else left out.
TEST(CamposEstabelecimentoDigitacao, AccentsAndCaseGoAsTypedAndOtherCharactersAreLeftOut) {
  // Each pair holds the typed text and its expected adjustment. For example, "rua 7, nº 12/b"
  // becomes "RUA 7 N 12B": the comma, "º" and "/" are dropped and the letters are upper-cased.
  const struct {
    const char* digitado;
    const char* ajustado;
  } casos[] = {
      {"padaria são joão", "PADARIA SAO JOAO"},
      {"AÇOUGUE ÉDEN-Ü", "ACOUGUE EDENU"},
      {"rua 7, nº 12/b", "RUA 7 N 12B"},
      {"ÀÁÂÃÄÅàáâãäå ÈÉÊËèéêë ÌÍÎÏìíîï ÒÓÔÕÖØòóôõöø ÙÚÛÜùúûü Ññ Çç Ýýÿ",
       "AAAAAAAAAAAA EEEEEEEE IIIIIIII OOOOOOOOOOOO UUUUUUUU NN CC YYY"},
      {"Æ×÷ß€", ""},
      {"", ""},
  };
  // The typed text is streamed so that a failure names its case.
  for (const auto& c : casos) EXPECT_EQ(TCamposEstabelecimento::AjustarDigitacao(c.digitado), c.ajustado) << c.digitado;
  // SemAcentos tells which fields get this adjustment: the company name and city do, and the email
  // does not.
  EXPECT_TRUE(TCamposEstabelecimento::SemAcentos(campo::RazaoSocial));
  EXPECT_TRUE(TCamposEstabelecimento::SemAcentos(campo::Cidade));
  EXPECT_FALSE(TCamposEstabelecimento::SemAcentos(campo::Email));
  // A worker's name takes no digits either.
  EXPECT_EQ(TCamposTrabalhador::AjustarNome("Aline2 Conceição"), "ALINE CONCEICAO");
}
