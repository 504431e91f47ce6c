// The index table import window (frmImportacaoIndice, caption "TUVO
// Eletrônica"), opened by Ferramentas > Carga > Índices do VELK: the import
// progress window in the index mode of the background run ("Aguarde. Importando
// Índices do VELK...", with its cancel, which rolls the tables back). The
// archive is chosen through the file-choice port, which takes only the bank's
// archive names.
#pragma once

#include "ProgImporta.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo::gui {

class TfrmImportacaoIndice : public TfrmProgImporta {
  Q_OBJECT

 public:
  explicit TfrmImportacaoIndice(QWidget* pai = nullptr);

  // The open choice: "Importar arquivo de índice...", "IND_TUVO.zip" proposed,
  // only "IndicesTUVO.zip" or "IND_TUVO.zip" (in any case) taken.
  static ui::TPedidoArquivo Pedido();

  // The choice, then the import with this window as its display; TI0074 or
  // TI + the error code. True when the tables were replaced; false also when
  // the user chose no archive.
  bool Importar();
};

}  // namespace tuvo::gui
