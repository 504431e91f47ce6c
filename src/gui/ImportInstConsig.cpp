/*
 * Builds the consignee-institution update dialog (a bold heading, a status line and a 0–100
 * progress bar) and drives one update run through it. Atualizar creates a working folder and
 * passes the session, the program folder and that folder's path to TAtualizacaoConsignataria. It
 * routes the update's progress callback into the bar and the status label while a wait cursor is
 * shown. The outcome goes through the current message catalogue: code 0078 on success, or the
 * update's own error code on failure.
 */
#include "ImportInstConsig.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <memory>

#include "CursorEspera.h"
#include "app/Global.h"
#include "base/PastaTrabalho.h"
#include "maintenance/AtualizacaoConsignataria.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TfrmImportInstConsig::TfrmImportInstConsig(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmImportInstConsig"));
  setWindowTitle(QString::fromUtf8("Atualização Instituição Consignatária."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* titulo = new QLabel(QString::fromUtf8("Atualização de Instituição Consignatária."), this);
  titulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont negrito = titulo->font();
  negrito.setBold(true);
  titulo->setFont(negrito);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblStatus"));
  // Reserves one text line's height so the layout does not jump when the first status text
  // arrives.
  status_->setMinimumHeight(status_->fontMetrics().height());
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("pbProgresso"));
  barra_->setRange(0, 100);
  barra_->setValue(0);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(16, 14, 16, 14);
  raiz->setSpacing(8);
  raiz->addWidget(titulo);
  raiz->addWidget(status_);
  raiz->addWidget(barra_);
  setFixedWidth(420);
}

bool TfrmImportInstConsig::Atualizar(const std::filesystem::path& pastaPrograma) {
  bool ok = false;
  std::unique_ptr<TPastaTrabalho> trabalho;
  try {
    // If the working folder cannot be created, message 0507 is shown and the run ends before any
    // update starts.
    trabalho = std::make_unique<TPastaTrabalho>();
  } catch (const std::exception&) {
    global::MensagensAtuais().ExibirMensagemSimples("0507", ui::TipoMensagem::Erro);
    return false;
  }
  // trabalho is declared before atualizacao, so it is destroyed after it and the working folder
  // outlives the whole update.
  TAtualizacaoConsignataria atualizacao(global::SessaoAtual(), pastaPrograma, trabalho->Caminho());
  atualizacao.Acompanhar = [this](int progresso, const std::string& status) {
    barra_->setValue(progresso);
    // An empty status keeps the previous stage's text; only the percentage moves.
    if (!status.empty()) status_->setText(QString::fromStdString(status));
  };
  {
    // The inner block restores the cursor before the final message box appears.
    TCursorEspera espera;
    ok = atualizacao.Atualizar();
  }
  if (ok)
    global::MensagensAtuais().ExibirMensagemSimples("0078", ui::TipoMensagem::Informacao);
  else
    global::MensagensAtuais().ExibirMensagemSimples(atualizacao.CodigoErro(), ui::TipoMensagem::Erro);
  return ok;
}

}  // namespace tuvo::gui
