// The complementary data form's flow: the dialog's checks with the tab's
// prefix, the entry and the deletion of a complement with the link's total in
// one transaction (a failure of the total leaving no complement behind), and the
// totals panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/tree/CenarioArvore.h"
#include "flows/FluxoComplemento.h"
#include "persistence/IbxUtils.h"
#include "support/EdicaoTeste.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// The edital date, 1 Mar 2024, used both for the simplified table and as the session's pro-rata
// edital date.
const TDataHora kEdital = D(1, 3, 2024);
const TChaveVinculo kJoseComplemento = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

class FluxoComplemento : public ::testing::Test {
 protected:
  // fluxo is declared after db and msg, so both are already built when the initializer list hands
  // the session and the messenger to it.
  FluxoComplemento() : db(NomeTesteAtual()), fluxo(db.Sessao(), msg) {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(db, PisA);
    InserirVinculo(db, kJoseComplemento);
    // The simplified table spans January 2009 to December 2023, which holds the 2010 competences
    // entered below.
    InserirSimplificado(db, kEdital, D(1, 1, 2009), D(1, 12, 2023), 0.5);
    db.Sessao().Datas().EditalProrata = kEdital;
    // The payment date marks an open movement; clearing it is how the first TEST_F below shuts the
    // movement.
    db.Sessao().Datas().Pagamento = kPagamento;
  }
  // Puts the session dates back to DataNula so no other test starts with this fixture's movement
  // open.
  ~FluxoComplemento() override {
    db.Sessao().Datas().EditalProrata = DataNula;
    db.Sessao().Datas().Pagamento = DataNula;
  }
  // The codes of every message shown so far, each taken from the text up to " - ".
  std::vector<std::string> Codigos() const {
    std::vector<std::string> codigos;
    for (const auto& m : msg.Mensagens()) codigos.push_back(m.texto.substr(0, m.texto.find(" - ")));
    return codigos;
  }
  // The link's complement total, read as text; it reads "" once the only complement is deleted.
  std::string Total() {
    return Texto(
        db, "SELECT VR_DEPOSITO_CMPLO_SALDO FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " + kJoseComplemento.Condicao(),
        "VR_DEPOSITO_CMPLO_SALDO");
  }

  TBancoTeste db;
  TMensageiroRoteiro msg;
  TFluxoComplemento fluxo;
};

// A dialog check that must fail: tipo is the tab, 1 to 3, and campo is the field that gets the
// focus.
struct TCasoDialogo {
  const char* nome;
  int tipo;
  const char* mes;
  const char* ano;
  const char* remuneracao;
  const char* codigo;
  const char* campo;
};

// A code's prefix follows the tab (43 for tab 1, 44 for 2, 45 for 3); both year errors are
// reported with the focus on the month field.
const TCasoDialogo kDialogo[] = {
    {"no_month", 1, "", "2010", "1000", "430278", "month"},
    {"no_year", 2, "03", "", "1000", "440279", "year"},
    {"no_remuneration", 3, "03", "2010", "", "450274", "remuneration"},
    {"zero_remuneration", 1, "03", "2010", "0,00", "430274", "remuneration"},
    {"letters_in_the_remuneration", 1, "03", "2010", "1O00", "430274", "remuneration"},
    {"month_13", 1, "13", "2010", "1000", "430034", "month"},
    {"letters_in_the_year", 1, "03", "2O10", "1000", "430034", "month"},
    {"year_before_1967", 1, "03", "1966", "1000", "430102", "month"},
};

class DialogoComplemento : public FluxoComplemento, public ::testing::WithParamInterface<TCasoDialogo> {};

// Every refusal is shown as information, and no complement row is written.
TEST_P(DialogoComplemento, EachCheckIsShownAsInformationWithTheTabsPrefix) {
  const auto& c = GetParam();
  const TResultadoFormulario r = fluxo.Incluir(kJoseComplemento, c.tipo, c.mes, c.ano, c.remuneracao);
  EXPECT_EQ(r.codigo, c.codigo);
  EXPECT_EQ(r.campo, c.campo);
  EXPECT_EQ(msg.Ultima().tipo, ui::TipoMensagem::Informacao);
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogoComplemento, ::testing::ValuesIn(kDialogo),
                         [](const ::testing::TestParamInfo<TCasoDialogo>& i) { return std::string(i.param.nome); });

TEST_F(FluxoComplemento, WithoutAnOpenMovementNothingIsOffered) {
  db.Sessao().Datas().Pagamento = DataNula;
  // Clearing the payment date leaves no open movement, so inclusion on tab 2 is refused with its
  // tab-2 code.
  EXPECT_EQ(fluxo.PodeIncluir(kJoseComplemento, 2).codigo, "440062");
}

TEST_F(FluxoComplemento, ADissidioForbidsComplements) {
  // A dissídio date and value on the rescission row are enough to refuse inclusion.
  Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO", "DT_DISSIDIO = '2024-03-20', VR_DISSIDIO = 100", kJoseComplemento);
  EXPECT_EQ(fluxo.PodeIncluir(kJoseComplemento, 1).codigo, "430489");
}

TEST_F(FluxoComplemento, TheSameCompetenceTwiceOnATabIsRefusedButNotOnAnother) {
  // A successful entry shows 430078; the second entry of March 2010 on tab 1 is then refused with
  // 430292.
  ASSERT_TRUE(fluxo.Incluir(kJoseComplemento, 1, "03", "2010", "1.000,00").Feito()) << Codigos().back();
  EXPECT_EQ(Codigos().back(), "430078");
  EXPECT_EQ(fluxo.Incluir(kJoseComplemento, 1, "03", "2010", "1.000,00").codigo, "430292");
  // The same competence on tab 2 is accepted, written as "3" and "500" with no leading zero or
  // separators.
  ASSERT_TRUE(fluxo.Incluir(kJoseComplemento, 2, "3", "2010", "500").Feito()) << Codigos().back();
  const TPainelComplementos p = fluxo.Carregar(kJoseComplemento);
  ASSERT_EQ(p.linhas[0].size(), 1u);
  EXPECT_EQ(p.linhas[0][0].Competencia(), "03/2010");
  ASSERT_EQ(p.linhas[1].size(), 1u);
  EXPECT_TRUE(p.linhas[2].empty());
  // 8 % of the remuneration, plus half of it as JAM.
  EXPECT_DOUBLE_EQ(p.totais[0], 120);
  // Tab 1: 1000 gives 80 plus 40 = 120; tab 2: 500 gives 40 plus 20 = 60, so 180 is written as the
  // link's total.
  EXPECT_DOUBLE_EQ(p.totais[1], 60);
  EXPECT_EQ(Total(), "180");
  EXPECT_DOUBLE_EQ(p.totalGeral, p.saldoBase + 180);
}

// Deleting a month with no complement gives 430290; with no scripted answer the question defaults
// to No, so nothing is deleted until Yes is scripted.
TEST_F(FluxoComplemento, DeletingAsksAndUpdatesTheTotal) {
  ASSERT_TRUE(fluxo.Incluir(kJoseComplemento, 1, "03", "2010", "1000").Feito());
  EXPECT_EQ(fluxo.Excluir(kJoseComplemento, 1, 4, 2010).codigo, "430290");
  EXPECT_EQ(fluxo.Excluir(kJoseComplemento, 1, 3, 2010).desfecho, DesfechoFormulario::NaoConfirmado);
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);
  msg.Responder(ui::ResultadoSim);
  ASSERT_TRUE(fluxo.Excluir(kJoseComplemento, 1, 3, 2010).Feito());
  EXPECT_EQ(Codigos().back(), "430068");
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 0);
  EXPECT_EQ(Total(), "");
}

// The trigger fails every update of the rescission row, so writing the total fails after the
// complement's insert; the rollback must take the complement away too and close the transaction.
TEST_F(FluxoComplemento, ATotalThatCannotBeWrittenLeavesNoComplement) {
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar(
      "CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_FALHA; "
      "END");
  const TResultadoFormulario r = fluxo.Incluir(kJoseComplemento, 1, "03", "2010", "1000");
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(r.codigo, "430144");
  EXPECT_EQ(db.Contar("ZQMTBG07_COMPLEMENTO_SALDO"), 0);
  EXPECT_FALSE(db.Sessao().EmTransacao());
}

// With the link closed (state 2): the base is 1000 + 10 = 1010, the deposit total 80 + 2 = 82, and
// 1010 + 82 = 1092 overall.
TEST_F(FluxoComplemento, AClosedLinkShowsTheTuvoTotal) {
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 2", kJoseComplemento);
  Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO",
            "VR_SALDO_RESCISORIO = 1000, VR_JAM_SALDO_RESCISORIO = 10, VR_DEPOSITO_RESCISAO = 80, VR_JAM_RESCISAO = 2",
            kJoseComplemento);
  const TPainelComplementos p = fluxo.Carregar(kJoseComplemento);
  EXPECT_TRUE(p.Fechado());
  EXPECT_DOUBLE_EQ(p.saldoBase, 1010);
  EXPECT_DOUBLE_EQ(p.totalTuvo, 82);
  EXPECT_DOUBLE_EQ(p.totalGeral, 1092);
}

}  // namespace
