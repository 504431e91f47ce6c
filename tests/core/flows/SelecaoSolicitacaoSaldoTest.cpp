// The balance request screen's state: companies and workers moved between the
// lists, the worker tab's conditions (SS0116, SS0403, SS0350), and Solicitar
// handing the choice to the request writer - all workers of a company never
// opened, SS0228 for a company left without workers, the writer's failure
// shown as SS and its code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/domain/Cenario.h"
#include "flows/SelecaoSolicitacaoSaldo.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/MensageiroRoteiro.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

class SelecaoSolicitacaoSaldo : public ::testing::Test {
 protected:
  // Builds the data every case starts from: four companies, two workers and three links, with
  // BRUNO's link closed. ESCRITORIO CENTRAL is the only company inserted with "R", and it is
  // absent from the loaded list, which holds only the three "E" companies.
  SelecaoSolicitacaoSaldo() {
    InserirEmpresa(db, 1, CnpjA, "R", "ESCRITORIO CENTRAL");
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirEmpresa(db, 2, CeiA, "E", "ALFA OBRA");
    InserirEmpresa(db, 1, CnpjC, "E", "GAMA SEM NINGUEM");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirVinculo(db, ana);
    // A link inserted with state 2 is what the worker tab later reports as estadoMovimento 2.
    TVinculoTeste fechado;
    fechado.estado = 2;
    InserirVinculo(db, bruno, fechado);
    InserirVinculo(db, anaObra);
    destino = db.Pasta() / "saida" / "SolicitacaoIS.ZUT";
    // Only the folder is made here; the file itself must come from Solicitar, and the failure case
    // checks it never appears.
    fs::create_directories(destino.parent_path());
    EXPECT_TRUE(tela.Carregar());
  }
  std::vector<std::string> Nomes(const std::vector<TEmpresaPedido>& l) {
    std::vector<std::string> n;
    for (const auto& e : l) n.push_back(e.razaoSocial);
    return n;
  }
  // Gives the first six characters of the last message, i.e. its code such as "SS0116". It is
  // empty when nothing was shown, which is what a case expecting no code compares against.
  std::string Mostrado() { return msg.Mensagens().empty() ? "" : msg.Ultima().texto.substr(0, 6); }
  int EmpregadosEnviados() { return db.Contar("ZQMTBG16_ENVIO_EMPREGADO"); }

  TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  // Same PIS as ANA under a CEI company, so ANA has links in two companies and can be sent twice.
  TChaveVinculo anaObra = TChaveVinculo(2, CeiA, PisA, 1, D(1, 4, 2014));
  TChaveVinculo beta = TChaveVinculo::Empresa(1, CnpjB);
  TChaveVinculo obra = TChaveVinculo::Empresa(2, CeiA);
  TChaveVinculo gama = TChaveVinculo::Empresa(1, CnpjC);
  TBancoTeste db{NomeTesteAtual()};
  TMensageiroRoteiro msg;
  TEscolhaArquivoRoteiro escolha;
  // Members are built in declaration order, so the screen must come after db and msg, which it
  // takes by reference.
  TSelecaoSolicitacaoSaldo tela{db.Sessao(), msg};
  fs::path destino;
};

TEST_F(SelecaoSolicitacaoSaldo, LoadsEveryCompanyByNameAndMovesThemBothWays) {
  EXPECT_EQ(Nomes(tela.Empresas().disponiveis),
            (std::vector<std::string>{"ALFA OBRA", "BETA COMERCIO", "GAMA SEM NINGUEM"}));
  // The selected list comes out ordered by name, though gama was passed first.
  tela.MoverEmpresas(true, {gama, beta});
  EXPECT_EQ(Nomes(tela.Empresas().disponiveis), (std::vector<std::string>{"ALFA OBRA"}));
  EXPECT_EQ(Nomes(tela.Empresas().selecionados), (std::vector<std::string>{"BETA COMERCIO", "GAMA SEM NINGUEM"}));
  // With the third argument true, every company moves back, whatever list is given.
  tela.MoverEmpresas(false, {}, true);
  EXPECT_EQ(tela.Empresas().disponiveis.size(), 3u);
  EXPECT_TRUE(tela.Empresas().selecionados.empty());
}

TEST_F(SelecaoSolicitacaoSaldo, WorkerTabNeedsExactlyOneCompanyWithWorkers) {
  tela.MoverEmpresas(true, {}, true);
  struct TCaso {
    std::vector<TChaveVinculo> marcadas;
    bool abre;
    std::string codigo;
  };
  const TCaso casos[] = {
      {{}, false, "SS0116"},
      {{beta, obra}, false, "SS0403"},
      {{gama}, false, "SS0350"},
      {{beta}, true, ""},
  };
  // The cases run in order on one screen, so the last one leaves BETA as the current company for
  // the checks below.
  for (const auto& c : casos) {
    msg.Limpar();
    EXPECT_EQ(tela.AbrirTrabalhadores(c.marcadas), c.abre) << c.codigo;
    EXPECT_EQ(Mostrado(), c.codigo);
  }
  ASSERT_NE(tela.EmpresaAtual(), nullptr);
  EXPECT_EQ(tela.EmpresaAtual()->InscricaoTexto(), "98.765.432/0001-98");
  // Every worker starts as requested, with its movement state.
  const auto& t = tela.Trabalhadores();
  EXPECT_TRUE(t.disponiveis.empty());
  ASSERT_EQ(t.selecionados.size(), 2u);
  EXPECT_EQ(t.selecionados[0].nome, "ANA LIMA");
  // Workers are listed by name, so index 1 is BRUNO and carries the closed state.
  EXPECT_EQ(t.selecionados[1].estadoMovimento, 2);
  tela.MoverTrabalhadores(false, {bruno});
  EXPECT_EQ(tela.Trabalhadores().disponiveis.size(), 1u);
  // Coming back to the company keeps what the user left.
  EXPECT_TRUE(tela.AbrirTrabalhadores({obra}));
  // On reopening, BETA still has BRUNO removed, so each company keeps its own worker lists.
  EXPECT_TRUE(tela.AbrirTrabalhadores({beta}));
  EXPECT_EQ(tela.Trabalhadores().selecionados.size(), 1u);
  // A company that goes back loses its worker lists.
  tela.MoverEmpresas(false, {beta});
  EXPECT_FALSE(tela.TrabalhadoresLidos(beta));
  EXPECT_EQ(tela.EmpresaAtual(), nullptr);
}

TEST_F(SelecaoSolicitacaoSaldo, RequestTakesEveryWorkerOfACompanyNeverOpened) {
  tela.MoverEmpresas(true, {beta, obra});
  ASSERT_TRUE(tela.AbrirTrabalhadores({beta}));
  tela.MoverTrabalhadores(false, {bruno});
  // Scripts the answer of the save dialog; without it, the save counts as cancelled.
  escolha.Responder(destino);
  EXPECT_TRUE(tela.Solicitar(escolha));
  EXPECT_TRUE(fs::exists(destino));
  // BETA was opened and lost BRUNO; the CEI company was never opened, so all of its workers are
  // sent.
  EXPECT_EQ(EmpregadosEnviados(), 2);  // ANA of BETA, ANA of the CEI company
  // The user is told where the file went.
  EXPECT_EQ(Mostrado(), "SS0485");
  EXPECT_EQ(tela.UltimoCodigo, "SS0485");
  EXPECT_NE(msg.Ultima().texto.find("\"" + destino.string() + "\" gerado com sucesso"), std::string::npos)
      << msg.Ultima().texto;
}

TEST_F(SelecaoSolicitacaoSaldo, RequestRefusedWithoutCompanyOrWithACompanyLeftEmpty) {
  EXPECT_FALSE(tela.Solicitar(escolha));
  EXPECT_EQ(Mostrado(), "SS0116");
  tela.MoverEmpresas(true, {beta});
  ASSERT_TRUE(tela.AbrirTrabalhadores({beta}));
  tela.MoverTrabalhadores(false, {}, true);
  escolha.Responder(destino);
  EXPECT_FALSE(tela.Solicitar(escolha));
  EXPECT_EQ(Mostrado(), "SS0228");
  // A company with no workers is refused before the file is chosen, so no dialog is asked and no
  // file row is written.
  EXPECT_TRUE(escolha.Pedidos().empty());
  EXPECT_EQ(db.Contar("ZQMTBG13_ARQUIVO"), 0);
}

TEST_F(SelecaoSolicitacaoSaldo, WriterFailureIsShownWithItsCode) {
  db.Executar("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  // Makes every insert into ZQMTBG13_ARQUIVO raise a database exception, so the writer fails
  // midway and no file may remain.
  db.Executar("CREATE TRIGGER T_TESTE_FALHA FOR ZQMTBG13_ARQUIVO BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_FALHA; END");
  tela.MoverEmpresas(true, {beta});
  escolha.Responder(destino);
  EXPECT_FALSE(tela.Solicitar(escolha));
  EXPECT_EQ(tela.UltimoCodigo, "SS0144");
  EXPECT_EQ(Mostrado(), "SS0144");
  EXPECT_FALSE(fs::exists(destino));
}

// No dialog answer is scripted, so the save is cancelled: Solicitar returns false and shows
// nothing.
TEST_F(SelecaoSolicitacaoSaldo, CancelledSaveShowsNothing) {
  tela.MoverEmpresas(true, {beta});
  EXPECT_FALSE(tela.Solicitar(escolha));
  EXPECT_TRUE(msg.Mensagens().empty());
}

}  // namespace
