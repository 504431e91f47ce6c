// The packed rows: every value comes back as it was given (each integer width
// at its limits, reals, texts with any bytes, NULL), rows do not run into one
// another, and a row's result set is the one TResultado would copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "persistence/LinhasCompactas.h"

using namespace tuvo;

namespace {

std::vector<TColuna> ColunasInteiras(size_t n) {
  std::vector<TColuna> c;
  for (size_t i = 0; i < n; ++i) c.push_back({"C" + std::to_string(i), TipoColuna::Inteiro, 0});
  return c;
}

// Equal values, a NaN equal to a NaN and a negative zero only to itself.
bool Iguais(const TValor& a, const TValor& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<double>(&a)) {
    const double y = std::get<double>(b);
    if (std::isnan(*x)) return std::isnan(y);
    return *x == y && std::signbit(*x) == std::signbit(y);
  }
  return a == b;
}

}  // namespace

TEST(LinhasCompactas, EveryValueComesBackAsGiven) {
  using L = std::numeric_limits<int64_t>;
  const std::vector<TValor> valores{
      TValor{},
      int64_t{0},
      int64_t{1},
      int64_t{-1},
      int64_t{127},
      int64_t{-128},
      int64_t{128},
      int64_t{-129},
      int64_t{32767},
      int64_t{-32768},
      int64_t{32768},
      int64_t{-32769},
      int64_t{2147483647},
      int64_t{-2147483647 - 1},
      int64_t{2147483648},
      int64_t{-2147483649},
      int64_t{20000000000000},
      L::max(),
      L::min(),
      0.0,
      -0.0,
      1234.56,
      -0.01,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::quiet_NaN(),
      std::string(),
      std::string(" "),
      std::string("JOSÉ DA CONCEIÇÃO"),
      std::string("a\0b", 3),
      std::string(300, 'x'),
      std::string(70000, 'y'),
  };
  // Each value alone, and all of them in one row.
  TLinhasCompactas sozinhos(ColunasInteiras(1));
  for (const TValor& v : valores) sozinhos.Acrescentar({v});
  TLinhasCompactas juntos(ColunasInteiras(valores.size()));
  juntos.Acrescentar(valores);
  ASSERT_EQ(sozinhos.Quantidade(), valores.size());
  for (size_t i = 0; i < valores.size(); ++i) {
    SCOPED_TRACE("valor " + std::to_string(i));
    const auto linha = sozinhos.Linha(i);
    ASSERT_EQ(linha.size(), 1u);
    EXPECT_TRUE(Iguais(linha[0], valores[i]));
    EXPECT_TRUE(Iguais(juntos.Linha(0)[i], valores[i]));
  }
}

TEST(LinhasCompactas, RowsKeepTheirOwnValues) {
  TLinhasCompactas linhas(ColunasInteiras(3));
  std::vector<std::vector<TValor>> dadas;
  for (int64_t i = 0; i < 1000; ++i) {
    std::vector<TValor> l{i * 1000003, i % 3 == 0 ? TValor{} : TValor{std::string(static_cast<size_t>(i % 40), 'a')},
                          static_cast<double>(i) / 7};
    EXPECT_EQ(linhas.Acrescentar(l), static_cast<size_t>(i));
    dadas.push_back(l);
  }
  for (size_t i = 0; i < dadas.size(); ++i) EXPECT_EQ(linhas.Linha(i), dadas[i]) << i;
  // Far smaller than a slot per value.
  EXPECT_LT(linhas.Bytes(), dadas.size() * 3 * sizeof(TValor) / 2);
}

TEST(LinhasCompactas, ExtraValuesAreLeftOutAndMissingOnesRefused) {
  TLinhasCompactas linhas(ColunasInteiras(2));
  linhas.Acrescentar({int64_t{1}, std::string("a"), std::string("sobra")});
  EXPECT_EQ(linhas.Linha(0), (std::vector<TValor>{int64_t{1}, std::string("a")}));
  EXPECT_THROW(linhas.Acrescentar({int64_t{1}}), EResultado);
  EXPECT_EQ(linhas.Quantidade(), 1u);
  EXPECT_THROW(linhas.Linha(1), EResultado);
}

// The row's set is the one TResultado::CopiaDaLinha gives for the same rows:
// columns, values, current row; with no row, the columns only.
TEST(LinhasCompactas, RowSetAsTheResultSetWouldCopyIt) {
  std::vector<TColuna> colunas{{"NU_PIS", TipoColuna::Inteiro, 0},
                               {"VR_SALDO", TipoColuna::Decimal, 2},
                               {"NO_EMPREGADO", TipoColuna::Texto, 0},
                               {"DT_ADMISSAO", TipoColuna::Data, 0}};
  TResultado resultado(colunas);
  TLinhasCompactas linhas(colunas);
  const std::vector<std::vector<TValor>> dadas{
      {int64_t{10000000001}, 1234.5, std::string("ANA"), 40000.0},
      {int64_t{10000000002}, TValor{}, std::string("BRUNO"), TValor{}},
  };
  for (const auto& l : dadas) {
    resultado.AcrescentarLinha(l);
    linhas.Acrescentar(l);
  }
  struct TCaso {
    int linha;
    size_t colunas;
  };
  for (const TCaso c : {TCaso{0, 4}, TCaso{1, 4}, TCaso{1, 2}, TCaso{0, 9}, TCaso{-1, 3}, TCaso{-1, 4}}) {
    SCOPED_TRACE("linha " + std::to_string(c.linha) + ", colunas " + std::to_string(c.colunas));
    const auto esperada = resultado.CopiaDaLinha(c.linha, c.colunas);
    const auto copia = linhas.CopiaDaLinha(c.linha, c.colunas);
    ASSERT_EQ(copia->Colunas().size(), esperada->Colunas().size());
    for (size_t i = 0; i < copia->Colunas().size(); ++i) {
      EXPECT_EQ(copia->Colunas()[i].nome, esperada->Colunas()[i].nome);
      EXPECT_EQ(copia->Colunas()[i].tipo, esperada->Colunas()[i].tipo);
      EXPECT_EQ(copia->Colunas()[i].escala, esperada->Colunas()[i].escala);
    }
    ASSERT_EQ(copia->QuantidadeRegistros(), esperada->QuantidadeRegistros());
    if (c.linha < 0) continue;
    EXPECT_FALSE(copia->Fim());
    for (size_t i = 0; i < copia->Colunas().size(); ++i) {
      EXPECT_EQ(copia->Campo(i).Valor(), esperada->Campo(i).Valor());
      EXPECT_EQ(copia->Campo(i).AsString(), esperada->Campo(i).AsString());
    }
  }
  // Copies share the names' index: looked up by any case, in every copy.
  const auto primeira = linhas.CopiaDaLinha(0), segunda = linhas.CopiaDaLinha(1);
  EXPECT_EQ(segunda->Campo("no_empregado").AsString(), "BRUNO");
  EXPECT_EQ(primeira->Campo("NO_EMPREGADO").AsString(), "ANA");
  EXPECT_TRUE(primeira->ExisteCampo("Vr_Saldo"));
  EXPECT_FALSE(primeira->ExisteCampo("NU_CATEGORIA"));
  EXPECT_THROW(primeira->Campo("NU_CATEGORIA"), EResultado);
  const TResultado vazio;
  EXPECT_FALSE(vazio.ExisteCampo("NU_PIS"));
  EXPECT_THROW(vazio.Indice("NU_PIS"), EResultado);
  EXPECT_THROW(linhas.CopiaDaLinha(2, 4), EResultado);
}
