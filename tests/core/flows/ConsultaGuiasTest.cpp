// The guide consultation's flow: which guides each mode lists (once each, in
// inscription order, with the stored totals), the workers of a guide with the
// sum of their amounts, the PIS lookup, typed keys that cannot leave their SQL
// literal, and the delete, which takes the guides' worker rows and moves back
// to "closed" exactly the links left without a guide - in one transaction, the
// tree following after the commit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/flows/CenarioGuias.h"
#include "flows/ConsultaGuias.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;
using C = TCenarioGuias;

namespace {

class ConsultaGuiasTest : public ::testing::Test {
 protected:
  ConsultaGuiasTest() : db(NomeTesteAtual()), consulta(db.Sessao(), msg) { cenario.Inserir(db); }

  std::vector<std::string> Codigos(ModoConsultaGuias modo, const std::string& arquivo = {}, bool protocolo = true) {
    std::vector<std::string> codigos;
    const auto guias = consulta.Guias(modo, arquivo, protocolo);
    EXPECT_TRUE(guias.has_value());
    if (guias)
      for (const auto& g : *guias) codigos.push_back(g.CodigoBarras);
    return codigos;
  }
  int Estado(const TChaveVinculo& c) {
    auto r = db.Sessao().AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
                                       c.Condicao());
    return r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  }
  void Montar() {
    arvore = std::make_unique<TArvore>(db.Sessao(), msg);
    ASSERT_TRUE(arvore->MontarArvore(visao));
  }
  int EstadoNaArvore(const TChaveVinculo& c) { return arvore->Registro(arvore->NoVinculo(c))->EstadoMovimento; }

  TBancoTeste db;
  TCenarioGuias cenario;
  TMensageiroRoteiro msg;
  TConsultaGuias consulta;
  TVisaoArvoreMemoria visao;
  std::unique_ptr<TArvore> arvore;
};

struct TCasoModo {
  const char* nome;
  ModoConsultaGuias modo;
  bool protocolo;
  const char* arquivo;
  std::vector<std::string> esperadas;
};

class ModosConsulta : public ConsultaGuiasTest, public ::testing::WithParamInterface<TCasoModo> {};

TEST_P(ModosConsulta, ListsTheGuidesOfTheModeOnceEachInInscriptionOrder) {
  const TCasoModo& c = GetParam();
  EXPECT_EQ(Codigos(c.modo, c.arquivo, c.protocolo), c.esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ModosConsulta,
    ::testing::Values(
        TCasoModo{"processed", ModoConsultaGuias::Processadas, true, "", {C::GuiaProcessada}},
        // Only guides of files the bank acknowledged.
        TCasoModo{"payable_acknowledged", ModoConsultaGuias::Informativas, true, "", {C::GuiaAberta}},
        TCasoModo{"payable_any_file", ModoConsultaGuias::Informativas, false, "", {C::GuiaGama, C::GuiaAberta}},
        // The processed guide is in an acknowledged file too: listed once.
        TCasoModo{"all_without_duplicates", ModoConsultaGuias::Todas, true, "", {C::GuiaProcessada, C::GuiaAberta}},
        TCasoModo{"all_of_a_file", ModoConsultaGuias::Todas, false, C::ArqSemProtocolo, {C::GuiaGama}},
        // The identifier is a literal: a quote in it finds nothing and raises nothing.
        TCasoModo{"quoted_identifier", ModoConsultaGuias::Todas, false, "1' OR '1' = '1", {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The issued guides of a file with no protocol stored are left out of the
// consultation until the bank's receipt is imported: that is what an empty
// consultation right after a closing means.
TEST_F(ConsultaGuiasTest, GuidesWaitingForTheProtocolAreToldApart) {
  using M = ModoConsultaGuias;
  EXPECT_TRUE(consulta.AguardamProtocolo(M::Todas));  // GAMA's guide, file without protocol
  EXPECT_TRUE(consulta.AguardamProtocolo(M::Informativas));
  EXPECT_FALSE(consulta.AguardamProtocolo(M::Processadas));
  db.Executar(std::string("UPDATE ZQMTBG13_ARQUIVO SET CO_PROTOCOLO = 'X' WHERE NU_IDENTIFICADOR_ARQUIVO = '") +
              TCenarioGuias::ArqSemProtocolo + "'");
  EXPECT_FALSE(consulta.AguardamProtocolo(M::Todas));
}

TEST_F(ConsultaGuiasTest, AGuideCarriesItsStoredTotalAndSettlement) {
  const auto guias = consulta.Guias(ModoConsultaGuias::Todas);
  ASSERT_TRUE(guias);
  ASSERT_EQ(guias->size(), 2u);
  EXPECT_EQ((*guias)[0].InscricaoFormatada(), "98.765.432/0001-98");
  EXPECT_EQ((*guias)[0].RazaoSocial, "BETA COMERCIO");
  EXPECT_TRUE((*guias)[0].Quitada);
  EXPECT_DOUBLE_EQ((*guias)[0].Total, 1234.56);
  EXPECT_EQ((*guias)[0].Vencimento, D(15, 3, 2024));
  EXPECT_FALSE((*guias)[1].Quitada);
}

TEST_F(ConsultaGuiasTest, WorkersOfAGuideComeByNameWithTheSumOfTheirAmounts) {
  const auto t = consulta.Trabalhadores(C::GuiaAberta);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ((*t)[0].Nome, "ANA LIMA");
  EXPECT_DOUBLE_EQ((*t)[0].Total, 100.05);  // a NULL amount counts as 0
  EXPECT_EQ((*t)[0].Admissao, cenario.ana.DataAdmissao());
  EXPECT_EQ((*t)[1].Pis, PisB);
  EXPECT_EQ((*t)[1].Categoria, 1);
  EXPECT_TRUE(consulta.Trabalhadores("' OR 1=1 --")->empty());
}

TEST_F(ConsultaGuiasTest, APisIsLookedUpAmongTheGuidesOfTheMode) {
  EXPECT_EQ(consulta.GuiasComPis(ModoConsultaGuias::Todas, "200.00000.01-3"),
            (std::vector<std::string>{C::GuiaProcessada, C::GuiaAberta}));
  EXPECT_EQ(consulta.GuiasComPis(ModoConsultaGuias::Processadas, std::to_string(PisA)),
            (std::vector<std::string>{C::GuiaProcessada}));
  EXPECT_TRUE(consulta.GuiasComPis(ModoConsultaGuias::Todas, std::to_string(PisC)).empty());
  for (const std::string& digitado : std::vector<std::string>{"", "12' OR '1'='1", "%", std::string(500, '9')})
    EXPECT_TRUE(consulta.GuiasComPis(ModoConsultaGuias::Todas, digitado).empty()) << digitado;
}

struct TCasoExclusao {
  const char* nome;
  std::vector<std::string> guias;
  int ana, bruno;  // states after the delete
};

class ExclusaoGuias : public ConsultaGuiasTest, public ::testing::WithParamInterface<TCasoExclusao> {};

TEST_P(ExclusaoGuias, LinksLeftWithoutAGuideGoBackToClosed) {
  const TCasoExclusao& c = GetParam();
  Montar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = consulta.Excluir(c.guias, arvore.get(), &visao);
  EXPECT_TRUE(r.Feito());
  EXPECT_EQ(r.codigo, "ZU0430");
  for (const auto& g : c.guias) {
    EXPECT_EQ(db.Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '" + g + "'"), 0);
    EXPECT_EQ(db.Contar("ZQMTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '" + g + "'"), 0);
  }
  EXPECT_EQ(Estado(cenario.ana), c.ana);
  EXPECT_EQ(Estado(cenario.bruno), c.bruno);
  EXPECT_EQ(EstadoNaArvore(cenario.ana), c.ana);
  EXPECT_EQ(EstadoNaArvore(cenario.bruno), c.bruno);
  EXPECT_EQ(Estado(cenario.carla), 2);
  EXPECT_EQ(db.Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '" + std::string(C::GuiaGama) + "'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, ExclusaoGuias,
                         ::testing::Values(
                             // ANA keeps a row on the open guide; BRUNO was never on the processed one.
                             TCasoExclusao{"processed_guide", {C::GuiaProcessada}, 3, 3},
                             TCasoExclusao{"open_guide", {C::GuiaAberta}, 3, 2},
                             TCasoExclusao{"both_guides", {C::GuiaProcessada, C::GuiaAberta}, 2, 2}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ConsultaGuiasTest, NoAnswerAndUnknownGuidesDeleteNothing) {
  Montar();
  const TResultadoFormulario nao = consulta.Excluir({C::GuiaAberta}, arvore.get(), &visao);
  EXPECT_EQ(nao.desfecho, DesfechoFormulario::NaoConfirmado);
  EXPECT_EQ(msg.Ultima().botaoPadrao, ui::BotaoNao);

  msg.Limpar();
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario desconhecida = consulta.Excluir({C::GuiaAberta, "123"}, arvore.get(), &visao);
  EXPECT_EQ(desconhecida.desfecho, DesfechoFormulario::Recusado);
  EXPECT_EQ(desconhecida.codigo, "ZU0092");
  ASSERT_EQ(msg.Mensagens().size(), 1u);  // nothing asked
  EXPECT_EQ(db.Contar("ZQMTBG08_GUIA_TOTALIZADORA"), 3);
  EXPECT_EQ(db.Contar("ZQMTBG09_GUIA_INDIVIDUAL"), 4);
}

TEST_F(ConsultaGuiasTest, AFailingResetUndoesTheDeleteAndLeavesTheTree) {
  Montar();
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db.Executar(
      "CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_FALHA; "
      "END");
  msg.Responder(ui::ResultadoSim);
  const TResultadoFormulario r = consulta.Excluir({C::GuiaAberta}, arvore.get(), &visao);
  EXPECT_EQ(r.desfecho, DesfechoFormulario::FalhaBanco);
  EXPECT_EQ(r.codigo, "ZU0144");
  EXPECT_EQ(db.Contar("ZQMTBG08_GUIA_TOTALIZADORA"), 3);
  EXPECT_EQ(db.Contar("ZQMTBG09_GUIA_INDIVIDUAL"), 4);
  EXPECT_EQ(EstadoNaArvore(cenario.bruno), 3);
}

}  // namespace
