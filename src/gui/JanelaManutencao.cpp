/*
 * Shared frame of the backup and restore dialogs. The constructor lays out the two explanation
 * lines, a bold stage line and the two buttons. "&Avançar" calls the subclass's Avancar, sends any
 * error to the global handler, then re-enables the buttons and closes accepted only on success.
 * Subclasses call Executar to run a task in a nested progress window while the stage is shown, and
 * EscolherArquivo to pick a zip in the program folder's "Backup" folder.
 */
#include "JanelaManutencao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "EscolhaArquivoQt.h"
#include "ProgImporta.h"
#include "TextoQt.h"
#include "app/Global.h"
#include "app/TratadorExcecao.h"
#include "files/TarefaImportacao.h"
#include "ui/Mensageiro.h"

namespace fs = std::filesystem;

namespace tuvo::gui {

TJanelaManutencao::TJanelaManutencao(const char* nome, const char* titulo, const char* texto1, const char* texto2,
                                     QWidget* pai)
    : QDialog(pai) {
  setObjectName(QString::fromLatin1(nome));
  setWindowTitle(Q(titulo));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Makes one explanation label with the given text and object name.
  auto linha = [this](const char* texto, const char* objeto) {
    auto* l = new QLabel(Q(texto), this);
    l->setObjectName(QString::fromLatin1(objeto));
    return l;
  };
  mensagem_ = new QLabel(this);
  mensagem_->setObjectName(QStringLiteral("lblMensagem"));
  QFont negrito = mensagem_->font();
  negrito.setBold(true);
  mensagem_->setFont(negrito);
  // Reserves a line's height so the empty message line does not collapse.
  mensagem_->setMinimumHeight(mensagem_->fontMetrics().height());

  btnAvancar_ = new QPushButton(Q("&Avançar"), this);
  btnAvancar_->setObjectName(QStringLiteral("btnAvancar"));
  btnAvancar_->setDefault(true);
  btnCancelar_ = new QPushButton(Q("&Cancelar"), this);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
  // An error of the work goes to the global handler; the window stays open.
  connect(btnAvancar_, &QPushButton::clicked, this, [this] {
    try {
      // On an exception concluido_ keeps its earlier value, which stays false until some Avancar
      // has returned true.
      concluido_ = Avancar();
    } catch (const std::exception& e) {
      TTratadorExcecao::TratarExcecao(e);
    } catch (...) {
      TTratadorExcecao::TratarExcecaoDesconhecida();
    }
    // The stage is cleared and the buttons enabled whatever happened, so the user can retry or
    // cancel.
    MostrarEtapa(nullptr);
    if (concluido_) accept();
  });

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnAvancar_);
  botoes->addWidget(btnCancelar_);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(20, 16, 20, 12);
  raiz->setSpacing(10);
  raiz->addWidget(linha(texto1, "lblTexto1"));
  raiz->addWidget(linha(texto2, "lblTexto2"));
  raiz->addSpacing(6);
  raiz->addWidget(mensagem_);
  raiz->addLayout(botoes);
  // SetFixedSize makes the dialog take exactly its layout's size and not be resized.
  raiz->setSizeConstraint(QLayout::SetFixedSize);
}

void TJanelaManutencao::MostrarEtapa(const char* etapa) {
  // A null pointer and an empty text both mean idle.
  const bool livre = !etapa || !*etapa;
  mensagem_->setText(livre ? QString() : Q(etapa));
  btnAvancar_->setEnabled(livre);
  btnCancelar_->setEnabled(livre);
}

bool TJanelaManutencao::Executar(TTarefaImportacao& tarefa, const std::string& etapa) {
  // The buttons stay disabled through the run; the "&Avançar" handler enables them again after
  // Avancar returns.
  MostrarEtapa(etapa.c_str());
  TfrmProgImporta progresso(this);
  const TResultadoImportacao r = progresso.Executar(tarefa, global::SessaoAtual());
  if (r.erro) std::rethrow_exception(r.erro);
  return r.sucesso;
}

std::optional<fs::path> TJanelaManutencao::EscolherArquivo(ui::TPedidoArquivo pedido) {
  const fs::path pasta = global::PastaPrograma / "Backup";
  std::error_code ec;
  // The error_code overloads do not throw; whether the folder is usable is judged only by
  // is_directory.
  fs::create_directories(pasta, ec);
  if (!fs::is_directory(pasta, ec)) {
    global::MensagensAtuais().ExibirMensagemSimples("990137", ui::TipoMensagem::Erro);
    return std::nullopt;
  }
  // The filter and folder are always replaced; the caller's title, proposed name and other fields
  // are kept.
  pedido.filtro = "Arquivos Zip|*.zip";
  pedido.pasta = pasta;
  return TEscolhaArquivoQt::Atual().Escolher(pedido);
}

}  // namespace tuvo::gui
