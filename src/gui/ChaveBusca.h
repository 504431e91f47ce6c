// The key dialog of the consultation windows' Localizar: the user picks what to
// search by (inscription, name, PIS/PASEP...) and types it; the answer is the
// tagged key the consultations resolve ("PIS/PASEP-12011223344"). What is typed
// is kept as text: the consultations never put it into SQL as such.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tuvo::gui {

class TfrmChaveBusca : public QDialog {
  Q_OBJECT

 public:
  // The keys offered, as (caption, tag) pairs, in order.
  TfrmChaveBusca(const QString& titulo, std::vector<std::pair<QString, std::string>> chaves, QWidget* pai = nullptr);

  // "TAG-value" after "&Localizar" with something typed; none otherwise.
  std::optional<std::string> Resultado() const { return resultado_; }

  QComboBox* Chave() const { return cbChave_; }
  QLineEdit* Conteudo() const { return edtConteudo_; }
  QPushButton* BotaoLocalizar() const { return btnLocalizar_; }

  // The tag and the value of a tagged key, split at the first "-".
  static std::pair<std::string, std::string> Separar(const std::string& chave);

 private:
  std::vector<std::pair<QString, std::string>> chaves_;
  std::optional<std::string> resultado_;
  QComboBox* cbChave_ = nullptr;
  QLineEdit* edtConteudo_ = nullptr;
  QPushButton* btnLocalizar_ = nullptr;
};

}  // namespace tuvo::gui
