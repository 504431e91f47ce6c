// The import progress window (frmProgImporta, caption "Importação"): the
// desktop program's display of the background import run. It shows the run's
// title, up to four step lines with their "in progress" and "done" markers and a
// progress bar, and offers "&Cancelar". The worker thread's step and progress
// calls only record the new state; the widgets are updated on the user-interface
// thread. While the run goes on the window is application-modal and cannot be
// closed (Alt+F4 and Escape are swallowed): the run ends by itself or by
// "&Cancelar", which asks the run to stop cooperatively; the run then rolls the
// session's transaction back. The result handling runs on the user-interface
// thread, with the window still shown unless the mode hides it first.
#pragma once

#include <QDialog>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "files/TarefaImportacao.h"
#include "ui/Progresso.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::gui {

class TfrmProgImporta : public QDialog, public ui::IProgresso {
  Q_OBJECT

 public:
  explicit TfrmProgImporta(QWidget* pai = nullptr);
  ~TfrmProgImporta() override;

  // Runs the mode with this window as its display (TExecucaoImportacao over the
  // session) and answers what the run handed to the result handling. The
  // window is closed when this returns; an error of the result handling goes
  // on to the caller.
  TResultadoImportacao Executar(TTarefaImportacao& tarefa, TIbxUtils& sessao);
  // A window created for one run and freed after it.
  static TResultadoImportacao Importar(TTarefaImportacao& tarefa, TIbxUtils& sessao, QWidget* pai = nullptr);

  // "&Cancelar": asks the running operation to stop (once). Nothing happens
  // when no run is going on.
  void Cancelar();
  // Whether the worker is running (between the start of the wait and its end).
  bool Executando() const { return executando_; }
  // A run that ends within this time shows no window (the interface waits for
  // it with the hourglass); 0, the default, shows the window at once.
  void DefinirAtrasoExibicao(std::chrono::milliseconds atraso) { atraso_ = atraso; }

  QString Titulo() const;
  // Step n = 1..4: its line and its two markers.
  QLabel* Etapa(int n) const;
  QLabel* MarcadorAndamento(int n) const;
  QLabel* MarcadorConcluido(int n) const;
  QProgressBar* Barra() const { return barra_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }
  // The line that says a cancel is under way.
  QLabel* Aviso() const { return aviso_; }
  // The line that says the run waits for another copy of the program.
  QLabel* Espera() const { return espera_; }

  // --------------------------------------------------- ui::IProgresso
  void PrepararEtapas(const std::string& titulo, const ui::TEtapas& etapas) override;
  // Shows the window application-modal and runs the event loop until the worker
  // has finished.
  void AguardarTermino(const ui::TAguardar& aguardar) override;
  void Esconder() override;
  void Fechar() override;
  void MarcarEtapa(int n) override;
  void DefinirTotalProgresso(int64_t total) override;
  void AvancarProgresso(bool estender) override;
  // The line "Aguardando outra cópia do programa..." while the run waits.
  void AguardarOutraCopia(bool aguardando) override;

 public slots:
  // Escape does not close the window.
  void reject() override;

 protected:
  // Alt+F4 and the close box are swallowed while the window has not been closed
  // by its run.
  void closeEvent(QCloseEvent* evento) override;
  // The run passed its point of no return: "&Cancelar" is disabled.
  void AoEncerrarCancelamento() override;

 private:
  // The step and progress state the worker writes and the widgets show.
  struct TEstado {
    std::array<int, ui::QuantidadeEtapas> marca{};  // 0 none, 1 in progress, 2 done
    bool quartaVisivel = false;
    int64_t total = 0;
    int64_t posicao = 0;
    bool aguardando = false;
  };

  // Applies the state now (user-interface thread) or posts one update for it
  // (any other thread; further calls before it runs add nothing).
  void Atualizar();
  void Aplicar();

  std::array<QLabel*, ui::QuantidadeEtapas> etapas_{};
  std::array<QLabel*, ui::QuantidadeEtapas> andamento_{};
  std::array<QLabel*, ui::QuantidadeEtapas> concluido_{};
  QLabel* titulo_ = nullptr;
  QLabel* aviso_ = nullptr;
  QLabel* espera_ = nullptr;
  QProgressBar* barra_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;

  mutable std::mutex trava_;
  TEstado estado_;
  std::atomic<bool> agendado_{false};
  bool executando_ = false;
  std::chrono::milliseconds atraso_{0};
  bool fechada_ = false;
};

}  // namespace tuvo::gui
