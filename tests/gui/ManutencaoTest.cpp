// The backup and restore commands of the main window and the first-run
// wizard's "Restaurar Backup" over the tree fixture: the archive chosen through
// the file-choice port in the folder "Backup", the work in the progress window,
// the tree rebuilt after a restore, the wizard closing only when an employer
// came back; the index import's name rule.
#include <gtest/gtest.h>

#include <fstream>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "CaminhosEntrada.h"
#include "Comandos.h"
#include "Entrada.h"
#include "Principal.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "support/EscolhaArquivoRoteiro.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

class ManutencaoTest : public teste::TesteJanelas {
 protected:
  void SetUp() override {
    teste::TesteJanelas::SetUp();
    AbrirPrograma();
    global::PastaPrograma = pasta;
    anterior = global::EscolhaArquivo;
    global::EscolhaArquivo = &escolha;
    arquivo = pasta / "Backup" / "copia.zip";
  }
  void TearDown() override {
    global::EscolhaArquivo = anterior;
    global::PastaPrograma.clear();
    teste::TesteJanelas::TearDown();
  }
  int Contar(const std::string& tabela) {
    return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabela)->Campo("N").AsInteger();
  }
  std::vector<std::string> Codigos() const {
    std::vector<std::string> r;
    for (const auto& m : mensageiro.Mensagens()) r.push_back(m.texto.substr(0, 6));
    return r;
  }

  teste::TEscolhaArquivoRoteiro escolha;
  ui::IEscolhaArquivo* anterior = nullptr;
  fs::path arquivo;
};

TEST_F(ManutencaoTest, TheMainWindowBacksUpAndRestoresAndRebuildsItsTree) {
  TfrmPrincipal janela;
  const size_t empresas = janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size();
  ASSERT_GT(empresas, 0u);
  escolha.Responder(arquivo);
  janela.ExecutarComando(Comando::FazerBackup);
  ASSERT_TRUE(fs::exists(arquivo));
  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Salvar Backup da Base de Dados");
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Backup");
  EXPECT_EQ(escolha.Pedidos()[0].nome.substr(0, 8), "TUVO_db_");
  EXPECT_EQ(Codigos(), std::vector<std::string>{"990252"});

  const int trabalhadores = Contar("ZQMTBG03_EMPREGADO");
  Executar("DELETE FROM ZQMTBG03_EMPREGADO");
  Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'");
  escolha.Responder(arquivo);
  janela.ExecutarComando(Comando::RestaurarBackup);
  EXPECT_EQ(escolha.Pedidos()[1].titulo, "Escolha o Arquivo de Backup");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"990252", "990255"}));
  EXPECT_EQ(Contar("ZQMTBG03_EMPREGADO"), trabalhadores);
  EXPECT_EQ(janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size(), empresas);
}

TEST_F(ManutencaoTest, TheWizardClosesOnlyWhenTheRestoreBroughtAnEmployer) {
  {
    TfrmPrincipal janela;
    escolha.Responder(arquivo);
    janela.ExecutarComando(Comando::FazerBackup);
  }
  ASSERT_TRUE(fs::exists(arquivo));
  Executar("DELETE FROM ZQMTBG02_EMPRESA");
  TfrmEntrada entrada;
  escolha.Cancelar();
  EXPECT_FALSE(TCaminhosEntrada::RestaurarBackup(entrada));
  escolha.Responder(arquivo);
  EXPECT_TRUE(TCaminhosEntrada::RestaurarBackup(entrada));
  EXPECT_GT(Contar("ZQMTBG02_EMPRESA"), 0);
}

// Only the bank's archive names are taken; a refused archive shows TI0192.
TEST_F(ManutencaoTest, TheIndexCommandTakesOnlyTheArchivesNames) {
  TfrmPrincipal janela;
  const fs::path outro = pasta / "outro.zip", ruim = pasta / "IND_TUVO.zip";
  { std::ofstream(outro) << "x"; }
  { std::ofstream(ruim) << "x"; }
  escolha.Responder(outro);
  escolha.Responder(ruim);
  janela.ExecutarComando(Comando::CargaIndices);
  ASSERT_EQ(escolha.Recusas().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Importar arquivo de índice...");
  EXPECT_EQ(Codigos(), std::vector<std::string>{"TI0192"});
}

}  // namespace
}  // namespace tuvo::gui
