#include "DialogoArquivoFolha.h"

#include <QFileInfo>

#include "CursorEspera.h"
#include "app/Global.h"
#include "ui/Mensageiro.h"

namespace tuvo::gui {

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TDialogoArquivoFolha::TDialogoArquivoFolha(const QString& titulo, const QString& descricao, const QString& pasta,
                                           QWidget* pai)
    : QFileDialog(pai, titulo, pasta) {
  setObjectName(QStringLiteral("dlgArquivoFolha"));
  // The program's own dialog: the same on every desktop, and one that can refuse
  // a choice without closing.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  // The file view matches names regardless of case.
  setNameFilter(descricao + QStringLiteral(" (TUVO.re)"));
  selectFile(QString::fromLatin1(NomeArquivo));
}

bool TDialogoArquivoFolha::ArquivoAceito(const QString& caminho) {
  const QFileInfo f(caminho);
  return f.exists() && f.isFile() && f.fileName().toUpper() == QStringLiteral("TUVO.RE");
}

void TDialogoArquivoFolha::accept() {
  const QStringList escolhidos = selectedFiles();
  recusado_ = escolhidos.size() != 1 || !ArquivoAceito(escolhidos.front());
  if (recusado_) {
    if (global::Mensageiro)
      global::Mensageiro->CaixaSistema("Selecione um arquivo existente com o nome TUVO.re.", ui::TituloAplicacao,
                                       ui::IconeSistema::Aviso);
    return;
  }
  QFileDialog::accept();
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::Escolher() {
  TCursorEspera normal(Qt::ArrowCursor);
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNoAssistente(QWidget* pai) {
  const QString pasta =
      global::PastaPrograma.empty() ? QString() : QString::fromStdString((global::PastaPrograma / "Arquivos").string());
  TDialogoArquivoFolha d(Q("Selecione o arquivo de folha de pagamento para importação"),
                         Q("Arquivo de importação de folha de pagamento"), pasta, pai);
  return d.Escolher();
}

std::optional<std::filesystem::path> TDialogoArquivoFolha::EscolherNaPrincipal(QWidget* pai) {
  TDialogoArquivoFolha d(Q("Selecione o arquivo de TUVO para importação"), Q("Arquivo de importação TUVO"), QString(),
                         pai);
  return d.Escolher();
}

}  // namespace tuvo::gui
