/*
 * A QFileDialog set up from a TPedidoArquivo. Its accept completes the single selected path
 * through the request and asks the request whether to refuse it. When the path is refused,
 * recusado_ is set, a message is shown and the dialog stays open; otherwise the path is stored in
 * escolhido_ and the dialog closes. Callers read Escolhido and Recusado after the dialog ends.
 */
#include "DialogoEscolhaArquivo.h"

#include "PastasArquivos.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

TDialogoEscolhaArquivo::TDialogoEscolhaArquivo(ui::TPedidoArquivo pedido, QWidget* pai)
    : QFileDialog(pai, Q(pedido.titulo), Q(TPastasArquivos::Inicial(pedido.pasta).string())),
      pedido_(std::move(pedido)) {
  setObjectName(QStringLiteral("dlgEscolhaArquivo"));
  // The program's own dialog: the same on every desktop, and one that can refuse
  // a choice without closing.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setOption(QFileDialog::DontConfirmOverwrite, true);
  const bool abrir = pedido_.modo == ui::ModoArquivo::Abrir;
  // Open mode requires an existing file, while save mode also allows a new name.
  setFileMode(abrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setAcceptMode(abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // The file view matches names regardless of case.
  if (const QStringList filtros = FiltrosQt(pedido_); !filtros.isEmpty()) setNameFilters(filtros);
  if (!pedido_.extensaoPadrao.empty()) setDefaultSuffix(Q(pedido_.extensaoPadrao));
  if (!pedido_.nome.empty()) selectFile(Q(pedido_.nome));
}

QStringList TDialogoEscolhaArquivo::FiltrosQt(const ui::TPedidoArquivo& pedido) {
  QStringList filtros;
  for (const auto& f : pedido.Filtros()) {
    QStringList padroes;
    for (const auto& p : f.padroes) padroes << Q(p);
    // The patterns are joined by spaces, so two patterns "*.a" and "*.b" give "Desc (*.a *.b)".
    filtros << Q(f.descricao) + QStringLiteral(" (") + padroes.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filtros;
}

void TDialogoEscolhaArquivo::accept() {
  const QStringList escolhidos = selectedFiles();
  // Anything other than exactly one selection becomes an empty path, which is left for Recusa to
  // judge.
  const std::filesystem::path caminho = escolhidos.size() == 1
                                            ? pedido_.Completar(std::filesystem::path(escolhidos.front().toStdString()))
                                            : std::filesystem::path();
  const auto recusa = pedido_.Recusa(caminho);
  recusado_ = recusa.has_value();
  if (recusado_) {
    // The refusal message needs a messenger; without one, the dialog still stays open silently.
    if (global::Mensageiro) global::Mensageiro->CaixaSistema(*recusa, ui::TituloAplicacao, ui::IconeSistema::Aviso);
    return;
  }
  escolhido_ = caminho;
  QFileDialog::accept();
}

}  // namespace tuvo::gui
