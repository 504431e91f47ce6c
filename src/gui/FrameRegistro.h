// A data frame that shows a record read-only, as a column of captioned fields.
// It stands in the main window's right panel for the data-entry frames until
// they exist; its Alterar and Excluir stay disabled.
#pragma once

#include <QString>
#include <vector>

#include "FramePadrao.h"
#include "flows/ConsultaRegistros.h"

class QFormLayout;
class QLabel;

namespace tuvo::gui {

struct TCampoExibido {
  QString rotulo;
  QString valor;
};

class TFrameRegistro : public TFramePadrao {
  Q_OBJECT

 public:
  TFrameRegistro(const QString& nome, const QString& titulo, QWidget* pai = nullptr);

  // The fields MostrarDados shows next.
  void DefinirCampos(std::vector<TCampoExibido> campos) { campos_ = std::move(campos); }
  void DefinirCampos(const TCamposRegistro& campos);
  const std::vector<TCampoExibido>& Campos() const { return campos_; }
  // The value shown for a caption; empty when there is no such field.
  QString Valor(const QString& rotulo) const;
  // A line under the fields (what the frame cannot do yet); empty hides it.
  void DefinirObservacao(const QString& texto);

  void MostrarDados() override;
  bool PermiteEdicao() const override { return false; }

 private:
  std::vector<TCampoExibido> campos_;
  QFormLayout* formulario_ = nullptr;
  QLabel* observacao_ = nullptr;
};

}  // namespace tuvo::gui
