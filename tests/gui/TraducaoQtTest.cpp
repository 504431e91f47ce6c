// The program's application object installs Qt's own Portuguese texts whatever
// the machine's locale (these tests run under LC_ALL=C.UTF-8): the program's file
// dialog, a non-native Qt dialog, shows its labels, buttons and file kinds in
// Portuguese.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QLabel>
#include <QPushButton>

#include "AplicacaoQt.h"
#include "DialogoEscolhaArquivo.h"
#include "support/BancoTeste.h"

namespace tuvo::gui {
namespace {

TEST(TraducaoQt, TheProgramsFileDialogSpeaksPortuguese) {
  auto* app = qobject_cast<TAplicacaoQt*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->TraducaoQtInstalada())
      << TTraducaoQt::Arquivo << ".qm is missing: install qt6-translations-l10n (scripts/install-deps.sh)";
  const struct {
    ui::ModoArquivo modo;
    QDialogButtonBox::StandardButton aceitar;
    const char* legendaAceitar;
  } casos[] = {
      {ui::ModoArquivo::Abrir, QDialogButtonBox::Open, "&Abrir"},
      {ui::ModoArquivo::Salvar, QDialogButtonBox::Save, "&Salvar"},
  };
  const std::pair<const char*, const char*> rotulos[] = {
      {"lookInLabel", "Procurar em:"},
      {"fileNameLabel", "&Nome do arquivo:"},
      {"fileTypeLabel", "Arquivos do tipo:"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.legendaAceitar);
    ui::TPedidoArquivo pedido;
    pedido.modo = c.modo;
    pedido.titulo = "Arquivo";
    pedido.filtro = "Arquivo Rescisório|*.ZUT";
    pedido.pasta = teste::PastaTeste(teste::NomeTesteAtual());
    TDialogoEscolhaArquivo d(pedido);
    d.show();
    for (const auto& [nome, texto] : rotulos) {
      auto* rotulo = d.findChild<QLabel*>(QString::fromLatin1(nome));
      ASSERT_NE(rotulo, nullptr) << nome;
      EXPECT_EQ(rotulo->text().toStdString(), texto) << nome;
    }
    auto* botoes = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(botoes, nullptr);
    ASSERT_NE(botoes->button(c.aceitar), nullptr);
    EXPECT_EQ(botoes->button(c.aceitar)->text().toStdString(), c.legendaAceitar);
    ASSERT_NE(botoes->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancelar");
    d.reject();
  }
}

// Qt asks its file icon provider for the kind shown in the dialog's Type column
// and its side bar under a context the translation file does not have yet.
TEST(TraducaoQt, TheFileKindsOfTheDialogAreTranslatedToo) {
  const QFileIconProvider fornecedor;
  const QString pasta = QString::fromStdString(teste::PastaTeste(teste::NomeTesteAtual()).string());
  EXPECT_EQ(fornecedor.type(QFileInfo(pasta)).toStdString(), "Pasta");
  EXPECT_EQ(fornecedor.type(QFileInfo(QStringLiteral("/"))).toStdString(), "Unidade");
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Computer").toStdString(), "Computador");
  // A text Qt's file has keeps its own translation.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Procurar em:");
}

}  // namespace
}  // namespace tuvo::gui
