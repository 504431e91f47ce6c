// The participation checks of a link, each with its code and its date edges, in
// both modes: the first failure shown as a message, or every failure recorded
// as a closing inconsistency; in every context that applies.
#include <gtest/gtest.h>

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

const TChaveVinculo kAna = Chave(CnpjB, PisA, 1, D(1, 2, 2010));

using C = TArvore::Contexto;

const std::vector<C> kTodos = {C::Participar, C::ParticiparEmpresa, C::ParticiparResp, C::Simulacao, C::Fechamento};

struct TCaso {
  const char* nome;
  // Changes the database (the link is ANA's) and may move the payment date.
  std::function<void(TBancoTeste&, TDataHora&)> preparar;
  std::vector<int> codigos;  // recorded in inconsistency mode, in order
  std::vector<C> contextos = kTodos;
};

void Rescisao(TBancoTeste& db, const std::string& atribuicoes) {
  Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO", atribuicoes, kAna);
}
void Vinculo(TBancoTeste& db, const std::string& atribuicoes) {
  Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", atribuicoes, kAna);
}
// A bank account of the link recorded `dias` days from the payment date; the
// balance then comes from the bank ("N": none declared by the employer).
void ContaGravada(TBancoTeste& db, int dias, int situacaoConta = 1) {
  InserirConta(db, kAna, 888, 1000, 1, situacaoConta);
  Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "DT_GRAVACAO_ARQUIVO = " + TChaveVinculo::SQLData(kPagamento + dias),
            kAna);
  Rescisao(db, "IC_ORIGEM_SALDO_RESCISORIO = 'N'");
}
std::string Data(TDataHora d) { return TChaveVinculo::SQLData(d); }

class Participacao : public ::testing::TestWithParam<TCaso> {
 protected:
  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    InserirResponsavel(*db);
    InserirEmpresa(*db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirTrabalhador(*db, PisA, "ANA LIMA");
    InserirVinculo(*db, kAna, VinculoParticipavel());
  }
  void TearDown() override { global::DataPagamentoMovimento = DataNula; }

  std::vector<int> Codigos() {
    std::vector<int> r;
    TInconsistencia inc(db->Sessao());
    inc.Listar("3");
    for (; inc.TemRegistro() && !inc.Fim(); inc.Proximo()) r.push_back(inc.NumeroMensagem);
    return r;
  }

  std::unique_ptr<TBancoTeste> db;
};

TEST_P(Participacao, CodigosNosDoisModos) {
  const TCaso& caso = GetParam();
  TDataHora pagamento = kPagamento;
  caso.preparar(*db, pagamento);
  TMensageiroRoteiro msg;
  TArvore arvore(db->Sessao(), msg);
  TVisaoArvoreMemoria visao;
  ASSERT_TRUE(arvore.MontarArvore(visao));
  global::DataPagamentoMovimento = pagamento;

  for (const auto& contexto : caso.contextos) {
    SCOPED_TRACE(static_cast<int>(contexto));
    db->Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
    TVinculo v(db->Sessao());
    v.DefinirChave(kAna);
    ASSERT_TRUE(v.CarregarPelaChave());
    EXPECT_EQ(arvore.ValidarParticipacao(TArvore::ModoInconsistencia, &v, contexto), caso.codigos.empty());
    EXPECT_EQ(Codigos(), caso.codigos);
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
      const std::string codigo = texto::CompletarZeros(caso.codigos.front(), 4);
      ASSERT_EQ(msg.Mensagens().size(), 1u);
      EXPECT_EQ(msg.Ultima().texto.rfind("FE" + codigo + " - ", 0), 0u) << msg.Ultima().texto;
      EXPECT_EQ(arvore.CodigoErro, codigo);
    }
    msg.Limpar();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Participacao,
    ::testing::Values(
        TCaso{"passa", [](TBancoTeste&, TDataHora&) {}, {}},
        TCaso{"sem_abertura", [](TBancoTeste&, TDataHora& p) { p = DataNula; }, {62}},
        TCaso{"alteracao_cadastral_pendente",
              [](TBancoTeste& db, TDataHora&) {
                InserirConta(db, kAna, 888, 1000, 1, 0);
                InserirDependentes(db, kAna);
              },
              {139}},
        TCaso{"alteracao_de_outra_conta_nao_aparece",
              [](TBancoTeste& db, TDataHora&) {
                InserirConta(db, kAna, 777, 1000, 1, 0);
                InserirDependentes(db, kAna);  // the change names bank worker 888
              },
              {}},
        TCaso{"sem_valores_informados",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
              },
              {225}},
        TCaso{"I3_sem_valores_passa",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
                Vinculo(db, "CO_MOVIMENTACAO = 'I3'");
              },
              {}},
        TCaso{"rescisao_01_03_2024",
              [](TBancoTeste& db, TDataHora&) { Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-03-01'"); }, {520}},
        TCaso{"rescisao_29_02_2024",
              [](TBancoTeste& db, TDataHora&) { Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-02-29'"); }, {}},
        TCaso{"pagamento_antes_da_admissao", [](TBancoTeste&, TDataHora& p) { p = D(31, 1, 2010); }, {141, 223}},
        TCaso{"pagamento_no_dia_da_admissao", [](TBancoTeste&, TDataHora& p) { p = D(1, 2, 2010); }, {223}},
        TCaso{"saldo_gravado_16_dias_antes", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -16); }, {142}},
        TCaso{"saldo_gravado_15_dias_antes", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -15); }, {}},
        TCaso{"saldo_gravado_16_dias_depois", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, 16); }, {142}},
        TCaso{"saldo_situacao_0_nao_conta", [](TBancoTeste& db, TDataHora&) { ContaGravada(db, -16, 0); }, {}},
        TCaso{"saldo_do_empregador_nao_conta",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, -16);
                Rescisao(db, "IC_ORIGEM_SALDO_RESCISORIO = 'E'");
              },
              {}},
        TCaso{"saldo_com_dissidio_nao_conta",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, -16);
                Rescisao(db, "VR_DISSIDIO = 100");
              },
              {}},
        TCaso{"saldo_diferente_das_contas_ao_marcar_empresa_ou_tudo",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
              },
              {454},
              {C::ParticiparEmpresa, C::ParticiparResp}},
        TCaso{"saldo_diferente_das_contas_nos_outros_contextos",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
              },
              {},
              {C::Participar, C::Simulacao, C::Fechamento}},
        TCaso{"saldo_igual_as_contas",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2", kAna);
              },
              {}},
        TCaso{"saldo_diferente_de_vinculo_ja_marcado",
              [](TBancoTeste& db, TDataHora&) {
                ContaGravada(db, 0);
                Atualizar(db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "NU_SITUACAO_PIS = 2, VR_SALDO_RESCISORIO = 600",
                          kAna);
                Vinculo(db, "IC_ESTADO_MOVIMENTO = 1");
              },
              {},
              {C::ParticiparEmpresa, C::ParticiparResp}},
        TCaso{"rescisao_31_dias_apos_o_pagamento",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 1, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-02-01'");
              },
              {223}},
        TCaso{"rescisao_30_dias_apos_o_pagamento",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 1, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-01-31'");
              },
              {}},
        TCaso{"pagamento_01_04_rescisao_02_05",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 4, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-05-02'");
              },
              {520, 223}},
        TCaso{"pagamento_01_04_rescisao_01_05",
              [](TBancoTeste& db, TDataHora& p) {
                p = D(1, 4, 2024);
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-05-01'");
              },
              {520}},
        TCaso{"dissidio_apos_o_pagamento",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_DISSIDIO = 100, DT_DISSIDIO = " + Data(kPagamento + 1));
              },
              {420}},
        TCaso{"dissidio_no_dia_do_pagamento",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_DISSIDIO = 100, DT_DISSIDIO = " + Data(kPagamento));
              },
              {}},
        TCaso{"validacao_completa_pendente_que_falha_encerra",
              [](TBancoTeste& db, TDataHora& p) {
                Vinculo(db, "IC_VALIDACAO_VINCULO = 'S', CO_CBO = '999999', DT_MOVIMENTACAO_VINCULO = '2024-03-20'");
                p = DataNula;
              },
              {337}},
        TCaso{"validacao_completa_pendente_que_passa_segue",
              [](TBancoTeste& db, TDataHora&) {
                Vinculo(db, "IC_VALIDACAO_VINCULO = 'S', DT_MOVIMENTACAO_VINCULO = '2024-03-01'");
              },
              {520}},
        TCaso{"varias_falhas_registradas_em_ordem",
              [](TBancoTeste& db, TDataHora&) {
                Rescisao(db, "VR_REMUNERACAO_RESCISAO = 0, VR_SALDO_RESCISORIO = 0");
                Vinculo(db, "DT_MOVIMENTACAO_VINCULO = '2024-03-20'");
              },
              {225, 520, 223}}),
    [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nome); });

TEST(ParticipacaoVinculo, ValidacaoCompletaQuePassaTiraAPendencia) {
  TBancoTeste db(NomeTesteAtual());
  InserirResponsavel(db);
  InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
  InserirTrabalhador(db, PisA, "ANA LIMA");
  TVinculoTeste dados = VinculoParticipavel(1);
  dados.validacao = "S";
  InserirVinculo(db, kAna, dados);
  TMensageiroRoteiro msg;
  TArvore arvore(db.Sessao(), msg);
  global::DataPagamentoMovimento = kPagamento;
  TVinculo v(db.Sessao());
  v.DefinirChave(kAna);
  ASSERT_TRUE(v.CarregarPelaChave());
  EXPECT_TRUE(arvore.ValidarParticipacao(TArvore::ModoInconsistencia, &v, C::Fechamento));
  EXPECT_FALSE(v.PendenteValidacao);
  EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N' AND IC_ESTADO_MOVIMENTO = 1"), 1);
  global::DataPagamentoMovimento = DataNula;
}

}  // namespace
