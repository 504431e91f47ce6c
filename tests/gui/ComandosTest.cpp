// The command table's integrity.
#include "Comandos.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>
#include <set>
#include <string>

namespace tuvo::gui {
namespace {

TEST(TabelaComandos, RowsFollowTheEnumerationWithUniqueActionNames) {
  std::set<std::string> nomes;
  for (size_t i = 0; i < QuantidadeComandos; ++i) {
    const auto& d = TabelaComandos()[i];
    EXPECT_EQ(Indice(d.comando), i) << d.nome;
    EXPECT_TRUE(nomes.insert(d.nome).second) << "repetido: " << d.nome;
    EXPECT_EQ(std::string(d.nome).rfind("act", 0), 0u) << d.nome;
    EXPECT_FALSE(std::string(d.legenda).empty()) << d.nome;
  }
}

TEST(TabelaComandos, FunctionKeysAreHelpAlterAndDelete) {
  std::set<std::string> comAtalho;
  for (const auto& d : TabelaComandos())
    if (*d.atalho) comAtalho.insert(std::string(d.nome) + "=" + d.atalho);
  EXPECT_EQ(comAtalho, (std::set<std::string>{"actAjuda=F1", "actAlterar=F8", "actExcluir=F9"}));
  EXPECT_EQ(QKeySequence(QString::fromLatin1(DefinicaoComando(Comando::Alterar).atalho)), QKeySequence(Qt::Key_F8));
}

}  // namespace
}  // namespace tuvo::gui
