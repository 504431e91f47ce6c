// The maintenance windows over the tree fixture: the backup and restore windows
// of the main window and of the first-run wizard ("&Avançar" chooses the archive
// through the file-choice port in the folder "Backup" and runs the work in the
// progress window; the window closes only when the work was done), the index
// import's name rule and the consignee update against a loopback server.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>

#include "AmbienteJanelas.h"
#include "ArvoreWidget.h"
#include "Backup.h"
#include "CaminhosEntrada.h"
#include "Comandos.h"
#include "Entrada.h"
#include "ImportInstConsig.h"
#include "Principal.h"
#include "RestaurarBackup.h"
#include "app/Global.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/ServidorHttp.h"

namespace fs = std::filesystem;

namespace tuvo::gui {
namespace {

class ManutencaoTest : public teste::TesteEscolhaArquivo {
 protected:
  void SetUp() override {
    teste::TesteEscolhaArquivo::SetUp();
    arquivo = pasta / "Backup" / "copia.zip";
  }
  // The next modal window is a maintenance window: its caption is kept, then
  // "&Avançar" is pressed; a window still open afterwards (the work was not
  // done) is recorded with its message line and buttons, and closed.
  void Avancar() {
    teste::QuandoModal([this](QWidget* w) {
      auto* j = qobject_cast<TJanelaManutencao*>(w);
      ASSERT_NE(j, nullptr);
      titulos.push_back(j->windowTitle().toStdString());
      j->BotaoAvancar()->click();
      ficouAberta = j->isVisible();
      if (ficouAberta) {
        EXPECT_TRUE(j->Mensagem()->text().isEmpty());
        EXPECT_TRUE(j->BotaoAvancar()->isEnabled());
        j->BotaoCancelar()->click();
      }
    });
  }

  fs::path arquivo;
  std::vector<std::string> titulos;
  bool ficouAberta = false;
};

TEST_F(ManutencaoTest, TheMainWindowBacksUpAndRestoresThroughTheirWindowsAndRebuildsItsTree) {
  TfrmPrincipal janela;
  const size_t empresas = janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size();
  ASSERT_GT(empresas, 0u);
  escolha.Responder(arquivo);
  Avancar();
  janela.ExecutarComando(Comando::FazerBackup);
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_FALSE(ficouAberta);
  ASSERT_EQ(escolha.Pedidos().size(), 1u);
  EXPECT_EQ(escolha.Pedidos()[0].titulo, "Salvar Backup da Base de Dados");
  EXPECT_EQ(escolha.Pedidos()[0].pasta, pasta / "Backup");
  EXPECT_EQ(escolha.Pedidos()[0].nome.substr(0, 8), "TUVO_db_");
  EXPECT_EQ(Codigos(), std::vector<std::string>{"990252"});

  const int trabalhadores = Contar("ZQMTBG03_EMPREGADO");
  Executar("DELETE FROM ZQMTBG03_EMPREGADO");
  Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'");
  escolha.Responder(arquivo);
  Avancar();
  janela.ExecutarComando(Comando::RestaurarBackup);
  EXPECT_FALSE(ficouAberta);
  EXPECT_EQ(titulos, (std::vector<std::string>{"Backup do Sistema", "Restaurar Backup"}));
  EXPECT_EQ(escolha.Pedidos()[1].titulo, "Escolha o Arquivo de Backup");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"990252", "990255"}));
  EXPECT_EQ(Contar("ZQMTBG03_EMPREGADO"), trabalhadores);
  EXPECT_EQ(janela.Arvore()->Filhos(janela.Arvore()->Primeiro()).size(), empresas);
  EXPECT_TRUE(janela.NavegacaoHabilitada());
}

// A refused archive: 990104, the data as it was, the window open for another
// try; a cancelled choice leaves it open without a message.
TEST_F(ManutencaoTest, TheRestoreWindowStaysOpenWhenNothingWasRestored) {
  TfrmPrincipal janela;
  const fs::path ruim = pasta / "Backup" / "ruim.zip";
  fs::create_directories(ruim.parent_path());
  std::ofstream(ruim) << "não é um zip";
  const int trabalhadores = Contar("ZQMTBG03_EMPREGADO");
  escolha.Responder(ruim);
  Avancar();
  janela.ExecutarComando(Comando::RestaurarBackup);
  EXPECT_TRUE(ficouAberta);
  EXPECT_EQ(Codigos(), std::vector<std::string>{"990104"});
  EXPECT_EQ(Contar("ZQMTBG03_EMPREGADO"), trabalhadores);

  escolha.Cancelar();
  Avancar();
  janela.ExecutarComando(Comando::RestaurarBackup);
  EXPECT_TRUE(ficouAberta);
  EXPECT_EQ(Codigos().size(), 1u);
}

TEST_F(ManutencaoTest, TheWizardClosesOnlyWhenTheRestoreBroughtAnEmployer) {
  {
    TfrmPrincipal janela;
    escolha.Responder(arquivo);
    Avancar();
    janela.ExecutarComando(Comando::FazerBackup);
  }
  ASSERT_TRUE(fs::exists(arquivo));
  Executar("DELETE FROM ZQMTBG02_EMPRESA");
  TfrmEntrada entrada;
  escolha.Cancelar();
  Avancar();
  EXPECT_FALSE(TCaminhosEntrada::RestaurarBackup(entrada));
  escolha.Responder(arquivo);
  Avancar();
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

// The hidden window follows the stages to the end; a server that answers 404
// stops at the download with 0507.
TEST_F(ManutencaoTest, TheConsigneeUpdateFollowsItsStagesInTheHiddenWindow) {
  teste::TServidorHttp servidor(200, "00123BANCO DO TESTE\r\n");
  std::ofstream(pasta / "confServer.txt") << servidor.Endereco() << "\r\nINST.txt\r\n";
  TfrmImportInstConsig janela;
  EXPECT_TRUE(janela.Atualizar(pasta));
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.Barra()->value(), 100);
  EXPECT_EQ(janela.Status()->text().toStdString(), "Processo Finalizado com Sucesso.");
  EXPECT_EQ(Contar("ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '00123'"), 1);

  teste::TServidorHttp falho(404, "");
  std::ofstream(pasta / "confServer.txt") << falho.Endereco() << "\r\nINST.txt\r\n";
  TfrmImportInstConsig outra;
  EXPECT_FALSE(outra.Atualizar(pasta));
  // Codes of four digits are shown without them.
  std::vector<std::string> esperados;
  for (const auto& [codigo, tipo] :
       {std::pair{"0078", ui::TipoMensagem::Informacao}, std::pair{"0507", ui::TipoMensagem::Erro}})
    esperados.push_back(global::MensagensAtuais().MontarMensagem(codigo, tipo, "", {}).first);
  std::vector<std::string> textos;
  for (const auto& m : mensageiro.Mensagens()) textos.push_back(m.texto);
  EXPECT_EQ(textos, esperados);
}

}  // namespace
}  // namespace tuvo::gui
