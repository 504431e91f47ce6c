// The simulation of the open movement over a real database: the employer and
// worker rows with totals worked out by hand, the scopes, and the links that
// leave the movement (a failed check, a failed calculation, a balance below the
// category's minimum) with their inconsistencies and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/Global.h"
#include "base/Valores.h"
#include "calculation/Calculo.h"
#include "calculation/Simulacao.h"
#include "core/tree/CenarioArvore.h"
#include "domain/Inconsistencia.h"
#include "domain/Vinculo.h"
#include "support/EdicaoTeste.h"
#include "support/MensageiroRoteiro.h"
#include "tree/Arvore.h"
#include "tree/IconeArvore.h"
#include "tree/VisaoArvoreMemoria.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Paid on 15/02/2024 for rescissions of 05/02/2024: every parcel falls due on
// 15/02/2024 (the notice worked, the 10-day deadline) and is paid on time, so
// no index is read. Competences of 2024 carry no social contribution; the fine
// of an "I1" rescission is 40 % of its base.
//
// GAMA / CARLA, category 7 (2 %): rescission month 1000.00 -> deposit 20.00;
//   fine base 1000.00 + 20.00 = 1020.00 -> 408.00. Total 428.00.
// BETA / BRUNO, category 1 (8 %): rescission month 1000.00 -> 80.00; fine base
//   1000.00 + 80.00 = 1080.00 -> 432.00. Total 512.00.
// BETA / ANA: month before 2000.00 -> 160.00; rescission month 500.00 -> 40.00;
//   notice 300.00 -> 24.00; fine base 2500.00 + 160.00 + 40.00 + 24.00 = 2724.00
//   -> 1089.60. Total 1313.60.
// BETA 512.00 + 1313.60 = 1825.60; everything 2253.60.
class SimulacaoTest : public ::testing::Test {
 protected:
  const TCenarioSimulacao cenario;
  const TChaveVinculo ana = cenario.ana;
  const TChaveVinculo bruno = cenario.bruno;
  const TChaveVinculo carla = cenario.carla;

  void SetUp() override {
    db = std::make_unique<TBancoTeste>(NomeTesteAtual());
    cenario.Inserir(*db);
    db->Sessao().Datas().Pagamento = kPagamento;
  }
  void TearDown() override { db->Sessao().Datas().Pagamento = DataNula; }

  void Montar() {
    arvore = std::make_unique<TArvore>(db->Sessao(), msg);
    ASSERT_TRUE(arvore->MontarArvore(v));
    simulacao = std::make_unique<TSimulacao>(*arvore, v, db->Sessao(), msg);
  }
  TNoArvore NoEmpresa(int64_t inscricao) {
    EXPECT_TRUE(arvore->PosicionarEmpresa(inscricao));
    return arvore->Atual().NoArvore;
  }
  TNoArvore NoVinculo(const TChaveVinculo& c) {
    EXPECT_TRUE(arvore->PosicionarVinculo(c));
    return arvore->Atual().NoArvore;
  }
  int Estado(const TChaveVinculo& c) {
    return db->Sessao()
        .AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + c.Condicao())
        ->Campo("IC_ESTADO_MOVIMENTO")
        .AsInteger();
  }
  std::vector<std::pair<int, std::string>> Inconsistencias() {
    std::vector<std::pair<int, std::string>> r;
    TInconsistencia inc(db->Sessao());
    inc.Listar("3");
    for (; inc.TemRegistro() && !inc.Fim(); inc.Proximo()) r.emplace_back(inc.NumeroMensagem, inc.Pis);
    return r;
  }
  std::vector<std::pair<std::string, double>> Trabalhadores() const {
    std::vector<std::pair<std::string, double>> r;
    for (const auto& t : simulacao->Trabalhadores) r.emplace_back(t.NomeTrabalhador, t.Val_Tot_Rec);
    return r;
  }
  std::vector<std::pair<std::string, double>> Empresas() const {
    std::vector<std::pair<std::string, double>> r;
    for (const auto& e : simulacao->Empresas) r.emplace_back(e.RazaoSocial, e.ValorRecolher);
    return r;
  }

  std::unique_ptr<TBancoTeste> db;
  TMensageiroRoteiro msg;
  TVisaoArvoreMemoria v;
  std::unique_ptr<TArvore> arvore;
  std::unique_ptr<TSimulacao> simulacao;
};

using Linhas = std::vector<std::pair<std::string, double>>;

TEST_F(SimulacaoTest, TotalsByEmployerAndWorkerWorkedOutByHand) {
  Montar();
  ASSERT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::Concluida);
  EXPECT_TRUE(msg.Mensagens().empty());
  // In the cursor's order: type, inscription, PIS.
  EXPECT_EQ(Empresas(), (Linhas{{"GAMA SERVICOS", 428.00}, {"BETA COMERCIO", 1825.60}}));
  EXPECT_EQ(Trabalhadores(), (Linhas{{"CARLA DIAS", 428.00}, {"BRUNO COSTA", 512.00}, {"ANA LIMA", 1313.60}}));
  EXPECT_DOUBLE_EQ(simulacao->Total(), 2253.60);

  const auto& e = simulacao->Empresas[1];
  EXPECT_EQ(e.TipoInscricao, 1);
  EXPECT_EQ(e.Inscricao, CnpjB);
  EXPECT_EQ(e.InscricaoFormatada(), "98.765.432/0001-98");
  EXPECT_EQ(e.DataPrevistaPagamento, kPagamento);

  const auto& t = simulacao->Trabalhadores[2];
  EXPECT_EQ(t.Tipo_Inscricao, 1);
  EXPECT_EQ(t.Nu_Inscricao, CnpjB);
  EXPECT_EQ(t.Nu_pis, "20000000013");
  EXPECT_EQ(t.Dt_admissao, D(1, 2, 2010));
  EXPECT_EQ(t.Nu_Categoria, 1);
  EXPECT_EQ(t.Dt_movimentacao, D(5, 2, 2024));
  EXPECT_DOUBLE_EQ(t.Remu406, 2000);
  EXPECT_DOUBLE_EQ(t.Remu407, 500);
  EXPECT_DOUBLE_EQ(t.Remu408, 300);
  EXPECT_DOUBLE_EQ(t.Remu400, 2500);

  // Nothing is stored, nobody leaves the movement.
  EXPECT_EQ(db->Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
  EXPECT_TRUE(Inconsistencias().empty());

  // The worker tab: one employer's rows, and the orders of the column headers.
  EXPECT_EQ(simulacao->TrabalhadoresDaEmpresa(CnpjB).size(), 2u);
  using O = TSimulacao::Ordem;
  simulacao->OrdenarTrabalhadores(O::Valor, true);
  EXPECT_EQ(Trabalhadores().front().first, "ANA LIMA");
  simulacao->OrdenarTrabalhadores(O::Nome, false);
  EXPECT_EQ(Trabalhadores().front().first, "ANA LIMA");
  simulacao->OrdenarTrabalhadores(O::Pis, false);
  EXPECT_EQ(Trabalhadores().front().first, "CARLA DIAS");  // 10111111118
  simulacao->OrdenarTrabalhadores(O::Admissao, true);
  EXPECT_EQ(Trabalhadores().front().first, "CARLA DIAS");
}

TEST_F(SimulacaoTest, ScopeOfOneEmployerAndOfOneLink) {
  Montar();
  ASSERT_EQ(simulacao->Simular(NoEmpresa(CnpjB)), ResultadoSimulacao::Concluida);
  EXPECT_EQ(Empresas(), (Linhas{{"BETA COMERCIO", 1825.60}}));
  EXPECT_EQ(Trabalhadores(), (Linhas{{"BRUNO COSTA", 512.00}, {"ANA LIMA", 1313.60}}));
  ASSERT_EQ(simulacao->Simular(NoVinculo(ana)), ResultadoSimulacao::Concluida);
  EXPECT_EQ(Empresas(), (Linhas{{"BETA COMERCIO", 1313.60}}));
  EXPECT_EQ(Trabalhadores(), (Linhas{{"ANA LIMA", 1313.60}}));
}

TEST_F(SimulacaoTest, NoParticipantsInTheScope) {
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", carla);
  Montar();
  EXPECT_EQ(simulacao->Simular(NoEmpresa(CnpjC)), ResultadoSimulacao::SemParticipantes);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0108 - ", 0), 0u);
  EXPECT_EQ(simulacao->Simular(NoVinculo(carla)), ResultadoSimulacao::SemParticipantes);
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  Montar();
  msg.Limpar();
  EXPECT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::SemParticipantes);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0108 - ", 0), 0u);
}

TEST_F(SimulacaoTest, NoOpenMovement) {
  Montar();
  db->Sessao().Datas().Pagamento = DataNula;
  EXPECT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::SemAbertura);
  ASSERT_EQ(msg.Mensagens().size(), 1u);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0062 - ", 0), 0u);
  EXPECT_EQ(db->Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
}

TEST_F(SimulacaoTest, ALinkNoLongerParticipatingCalculatesNothing) {
  Montar();
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", ana);
  EXPECT_EQ(simulacao->Simular(NoVinculo(ana)), ResultadoSimulacao::NadaCalculado);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0238 - ", 0), 0u);
}

TEST_F(SimulacaoTest, AFailedCalculationTakesTheLinkOutAndFlagsItInsteadOfAddingIncompleteParcels) {
  // A second link of ANA at BETA rescinded on 20/02/2024: the month before falls
  // due on 07/02/2024, so the payment is late and the edition has no pro-rata
  // factor for it (372).
  const TChaveVinculo atrasado = Chave(CnpjB, PisA, 1, D(1, 1, 2015));
  TVinculoTeste dados = VinculoParticipavel(1, atrasado.DataAdmissao());
  dados.movimento = D(20, 2, 2024);
  dados.remuneracaoAnterior = 1000;
  InserirVinculo(*db, atrasado, dados);
  Montar();
  EXPECT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::ComInconsistencias);
  EXPECT_EQ(msg.Ultima().texto.rfind("FE0368 - ", 0), 0u);
  EXPECT_EQ(Empresas(), (Linhas{{"GAMA SERVICOS", 428.00}, {"BETA COMERCIO", 1825.60}}));
  EXPECT_EQ(Trabalhadores(), (Linhas{{"CARLA DIAS", 428.00}, {"BRUNO COSTA", 512.00}, {"ANA LIMA", 1313.60}}));
  EXPECT_EQ(Inconsistencias(), (std::vector<std::pair<int, std::string>>{{372, "20000000013"}}));
  EXPECT_EQ(Estado(atrasado), 0);
  EXPECT_EQ(Estado(ana), 1);
  EXPECT_EQ(v.Icone(NoVinculo(atrasado)), icone::TrabalhadorNaoParticipante);
  EXPECT_EQ(v.Icone(NoEmpresa(CnpjB)), icone::EmpresaParticipante);
}

TEST_F(SimulacaoTest, ALinkFailingValidationLeavesTheMovement) {
  Atualizar(*db, "ZQMTBG04_VINCULO_EMPREGATICIO", "DT_MOVIMENTACAO_VINCULO = '2024-03-01'", carla);
  Montar();
  EXPECT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::ComInconsistencias);
  EXPECT_EQ(Empresas(), (Linhas{{"BETA COMERCIO", 1825.60}}));
  EXPECT_EQ(Inconsistencias(), (std::vector<std::pair<int, std::string>>{{520, "10111111118"}}));
  EXPECT_EQ(Estado(carla), 0);
  EXPECT_EQ(v.Icone(NoEmpresa(CnpjC)), icone::EmpresaNaoParticipante);
}

TEST_F(SimulacaoTest, BalanceBelowTheCategoryMinimum) {
  // Category 1's minimum balance above BRUNO's 1000.00 but below ANA's 2500.00.
  db->Executar("UPDATE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 1500 WHERE NU_CATEGORIA = 1");
  Montar();
  EXPECT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::ComInconsistencias);
  EXPECT_EQ(Trabalhadores(), (Linhas{{"CARLA DIAS", 428.00}, {"ANA LIMA", 1313.60}}));
  EXPECT_EQ(Empresas(), (Linhas{{"GAMA SERVICOS", 428.00}, {"BETA COMERCIO", 1313.60}}));
  EXPECT_EQ(Inconsistencias(), (std::vector<std::pair<int, std::string>>{{449, "17000000013"}}));
  EXPECT_EQ(Estado(bruno), 0);
}

}  // namespace

namespace {

// The simulation reads what its links ask once for the scope; each link, asked
// alone of the database (its own load, checks and calculation), gives the same
// total or the same failure. The fixture adds to the scenario a balance from
// the bank carried with JAM since its interest credit, a rescission after what
// this version processes (0520) and a late parcel the edition has no factor for
// (372).
TEST_F(SimulacaoTest, TheBulkRunAnswersWhatEachLinkAloneAnswers) {
  const TChaveVinculo doBanco = Chave(CnpjC, PisA, 1, D(1, 1, 2015));
  const TChaveVinculo depois = Chave(CnpjC, PisB, 1, D(1, 1, 2015));
  const TChaveVinculo atrasado = Chave(CnpjB, PisA, 1, D(1, 1, 2015));
  TVinculoTeste banco = VinculoParticipavel(1, doBanco.DataAdmissao());
  banco.saldo = 1500;
  banco.origem = "C";
  InserirVinculo(*db, doBanco, banco);
  InserirConta(*db, doBanco, 888, 1500);
  Atualizar(*db, "ZQMTBG10_CONTA_EMPREGADO_VELK", "DT_CREDITO_JUROS = '2024-01-10', DT_GRAVACAO_ARQUIVO = '2024-02-10'",
            doBanco);
  InserirSimplificado(*db, D(1, 2, 2024), D(1, 12, 2023), 0.01);
  TVinculoTeste tarde = VinculoParticipavel(1, depois.DataAdmissao());
  tarde.movimento = D(1, 3, 2024);
  InserirVinculo(*db, depois, tarde);
  TVinculoTeste semIndice = VinculoParticipavel(1, atrasado.DataAdmissao());
  semIndice.movimento = D(20, 2, 2024);
  semIndice.remuneracaoAnterior = 1000;
  InserirVinculo(*db, atrasado, semIndice);
  Montar();

  ASSERT_EQ(simulacao->Simular(v.Primeiro()), ResultadoSimulacao::ComInconsistencias);
  std::map<std::string, double> emMassa;
  for (const auto& t : simulacao->Trabalhadores)
    emMassa[t.Nu_pis + "/" + std::to_string(t.Nu_Inscricao)] = t.Val_Tot_Rec;
  auto falhas = Inconsistencias();
  std::sort(falhas.begin(), falhas.end());
  EXPECT_EQ(falhas, (std::vector<std::pair<int, std::string>>{{372, "20000000013"}, {520, "17000000013"}}));
  EXPECT_EQ(emMassa.size(), 4u);  // ANA, BRUNO, CARLA and the bank's balance

  // Each link alone, straight from the database.
  db->Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
  db->Executar("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
  Montar();
  std::map<std::string, double> sozinhos;
  std::vector<std::pair<int, std::string>> falhasSozinhos;
  for (const TChaveVinculo& c : {ana, bruno, carla, doBanco, depois, atrasado}) {
    TVinculo vinculo(db->Sessao());
    ASSERT_TRUE(vinculo.CarregarPorChave(c));
    if (!arvore->ValidarParticipacao(TArvore::Modo::Inconsistencia, &vinculo, TArvore::Contexto::Simulacao)) continue;
    TCalculo calculo(db->Sessao());
    if (!calculo.Calcular(vinculo)) {
      falhasSozinhos.emplace_back(calculo.CodigoErro, vinculo.Chave().PisTexto());
      continue;
    }
    sozinhos[vinculo.Chave().PisTexto() + "/" + std::to_string(c.Inscricao)] =
        valores::ArredondarCentavos(calculo.ValorTotal());
  }
  for (const auto& f : Inconsistencias()) falhasSozinhos.push_back(f);
  std::sort(falhasSozinhos.begin(), falhasSozinhos.end());
  EXPECT_EQ(sozinhos, emMassa);
  EXPECT_EQ(falhasSozinhos, falhas);
}

}  // namespace
