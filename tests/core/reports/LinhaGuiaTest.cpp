// The stored typed line of a guide: its printed groups, its bar-code digits and
// identifier, and the check that decides whether bars are drawn.
#include <gtest/gtest.h>

#include "persistence/Utilitarios.h"
#include "reports/LinhaGuia.h"

using namespace tuvo;
using U = TUtilitarios;

namespace {

const std::string kCodigo =
    U::CodigoBarrasGuia(11222333000181, datas::CodificarData(2024, 3, 15), 1234.56, datas::CodificarData(2024, 3, 1));

}  // namespace

TEST(LinhaGuia, SplitsTheLineIntoFourGroupsAndTheBarCode) {
  const std::string linha = U::LinhaDigitavel(kCodigo);
  const TLinhaGuia g(linha);
  const auto grupos = g.Grupos();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(grupos[i], linha.substr(i * 12, 12));
  EXPECT_EQ(g.CodigoBarras(), kCodigo);
  EXPECT_EQ(g.Identificador(), kCodigo.substr(27, 17));
}

TEST(LinhaGuia, OnlyASoundLineChecks) {
  const std::string linha = U::LinhaDigitavel(kCodigo);
  std::string blocoErrado = linha;
  blocoErrado[11] = static_cast<char>('0' + (blocoErrado[11] - '0' + 1) % 10);
  // A wrong general digit with every block digit right again.
  std::string codigoErrado = kCodigo;
  codigoErrado[3] = static_cast<char>('0' + (codigoErrado[3] - '0' + 1) % 10);
  struct Caso {
    std::string linha;
    bool confere;
  };
  const Caso casos[] = {
      {linha, true},
      {" " + linha + " ", true},
      {blocoErrado, false},
      {U::LinhaDigitavel(codigoErrado), false},
      {linha.substr(0, 47), false},
      {linha + "0", false},
      {std::string(48, 'X'), false},
      {"GUIA-PROVISORIA", false},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(TLinhaGuia(c.linha).Confere(), c.confere) << c.linha;
}

TEST(LinhaGuia, AShortLineGivesWhatIsThere) {
  const TLinhaGuia g("858012345678901");
  const auto grupos = g.Grupos();
  EXPECT_EQ(grupos[0], "858012345678");
  EXPECT_EQ(grupos[1], "901");
  EXPECT_EQ(grupos[2], "");
  EXPECT_EQ(g.Identificador(), "");
}
