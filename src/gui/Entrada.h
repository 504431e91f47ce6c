// The first-run wizard (frmEntrada): shown by start-up while the database holds
// no employer, it offers the ways to get the first data in - import a payroll
// file, key in the responsible, restore a backup. Each way is a path the
// processes that own it register (DefinirCaminho); a choice without a path is
// shown disabled. The wizard closes by itself when a path reports success.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tuvo::gui {

enum class OpcaoEntrada { ImportarFolha = 0, CadastrarResponsavel = 1, RestaurarBackup = 2 };

class TfrmEntrada : public QDialog {
  Q_OBJECT

 public:
  // Window heights: with and without the embedded responsible form.
  static constexpr int AlturaNormal = 324;
  static constexpr int AlturaFormulario = 430;

  explicit TfrmEntrada(QWidget* pai = nullptr);

  // The path run by "&Avançar" for a choice; it answers true when the wizard's
  // job is done (the wizard then closes).
  using TCaminho = std::function<bool(TfrmEntrada&)>;
  void DefinirCaminho(OpcaoEntrada opcao, TCaminho caminho);
  bool TemCaminho(OpcaoEntrada opcao) const;

  OpcaoEntrada Opcao() const;
  void Escolher(OpcaoEntrada opcao);

  // The embedded responsible form's place; showing it grows the window, shows
  // "&Voltar" and puts the form where the texts and the choices stand; hiding
  // it ("&Voltar") brings them back and shrinks the window.
  QWidget* PainelResponsavel() const { return painelResponsavel_; }
  void ExibirPainelResponsavel(bool exibir);
  bool PainelResponsavelVisivel() const;

  // The line shown while no choice has a path yet.
  QLabel* AvisoSemCaminhos() const { return aviso_; }
  QPushButton* BotaoVoltar() const { return btnVoltar_; }
  QPushButton* BotaoAvancar() const { return btnAvancar_; }
  QPushButton* BotaoCancelar() const { return btnCancelar_; }
  QRadioButton* Escolha(OpcaoEntrada opcao) const { return escolhas_[static_cast<size_t>(opcao)]; }

  // "&Avançar": runs the chosen path with the wizard disabled meanwhile.
  void Avancar();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void AtualizarEscolhas();
  void Centralizar();

  std::array<TCaminho, 3> caminhos_;
  std::array<QRadioButton*, 3> escolhas_{};
  QWidget* introducao_ = nullptr;
  QWidget* painelResponsavel_ = nullptr;
  QLabel* aviso_ = nullptr;
  QPushButton* btnVoltar_ = nullptr;
  QPushButton* btnAvancar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
};

}  // namespace tuvo::gui
