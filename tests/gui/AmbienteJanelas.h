// Shared set-up of the widget tests: the scripted message port, the utilities
// object and, on request, a program folder over a copy of the template database
// opened as start-up opens it, optionally filled with the tree fixture.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "support/BancoTeste.h"
#include "support/EscolhaArquivoRoteiro.h"
#include "support/MensageiroRoteiro.h"

class QComboBox;
class QString;
class QWidget;

namespace tuvo {
struct TNoArvore;
namespace gui {
class TArvoreWidget;
}
}  // namespace tuvo

namespace tuvo::teste {

// The statements of a fixture SQL file: ";" ends one, "--" lines are comments.
std::vector<std::string> ComandosArquivo(const std::filesystem::path& arquivo);
// tests/fixtures/arvore.sql
std::filesystem::path FixtureArvore();

// Replaces the index tables of the open program with the sample edition of the
// month (pinned by the test) and reloads the edition date; the open movement stays.
void CarregarEdicaoExemplo(TDataHora mes);

// The node at "EMPRESA/TRABALHADOR" (texts) below the root, "" for the root; an
// empty node when some part is missing.
TNoArvore NoPorCaminho(const gui::TArvoreWidget& arvore, const std::string& caminho);

// Chooses the first entry of the drop-down that starts with `inicio` (a test
// failure when none does).
void EscolherItem(QComboBox* lista, const QString& inicio);

// Types a text into the widget as a keyboard would, accented letters included
// (QTest's own typing takes ASCII only).
void DigitarTexto(QWidget* w, const QString& texto);

// Runs `passo` on the next modal window as soon as it is shown (the caller then
// opens it with exec()).
void QuandoModal(std::function<void(QWidget*)> passo);

// Runs `passo` on the modal window of type T once it is the active one (another
// modal window shown first, such as a progress window, is waited out); gives up
// after half a minute, so a window that never opens leaves no timer behind.
template <class T>
void QuandoAbrir(std::function<void(T*)> passo, int tentativas = 3000) {
  QTimer::singleShot(10, [passo, tentativas] {
    if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget()))
      passo(janela);
    else if (tentativas > 0)
      QuandoAbrir<T>(passo, tentativas - 1);
  });
}

class TesteJanelas : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A program folder with MELQ.ini and the template database, opened through
  // start-up's database step; with the tree fixture loaded when asked.
  void AbrirPrograma(bool comArvore = true);
  // A program folder whose database the function filled first (with the core
  // tests' scenario helpers), opened the same way.
  void AbrirProgramaCom(const std::function<void(TBancoTeste&)>& preencher);
  void Executar(const std::string& sql);
  // What the program folder's LogErro.log holds (empty when there is none).
  std::string LerLog() const;
  // COUNT(*) over "TABLE [WHERE ...]" on the open session.
  int Contar(const std::string& tabelaEFiltro);
  // The first six characters of every message shown: the codes.
  std::vector<std::string> Codigos() const;

  // A loaded balance account (bank number and balance) of the link of employer
  // 1/`inscricao`, PIS and admission "yyyy-mm-dd", category 1.
  void InserirConta(int64_t inscricao, int64_t pis, const char* admissao, int64_t numero, double saldo);
  // An identification-key occurrence file received on `recebimento` in
  // `situacao`, with a company at each line and one worker (the PIS) under it;
  // answers the file's identifier.
  std::string InserirOcorrenciaChave(TDataHora recebimento, const std::vector<std::pair<int, int64_t>>& linhas,
                                     const std::string& situacao = "1");

  TMensageiroRoteiro mensageiro;
  std::filesystem::path pasta;
};

// The program opened over the tree fixture as the program folder, with the
// file-choice port answering from a script.
class TesteEscolhaArquivo : public TesteJanelas {
 protected:
  void SetUp() override;
  void TearDown() override;

  TEscolhaArquivoRoteiro escolha;

 private:
  ui::IEscolhaArquivo* anterior_ = nullptr;
};

}  // namespace tuvo::teste
