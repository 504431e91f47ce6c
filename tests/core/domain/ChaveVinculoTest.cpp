// The link key: one value for "no admission date" whatever a caller used for it,
// whole days only, and the SQL that finds exactly that link (and, for a scope,
// exactly the links of the scope) in the database.
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/domain/Cenario.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// The values 0, -1, DataNula and DataInvalida all become DataNula. The keys built from them
// therefore compare and hash equal, the default key carries the same value, and its admission text
// is empty.
TEST(ChaveVinculo, EveryValueWithoutADayIsTheSameNoDate) {
  const TChaveVinculo semData(1, CnpjA, PisA, 2, DataNula);
  for (TDataHora nada : {0.0, -1.0, DataNula, DataInvalida}) {
    const TChaveVinculo c(1, CnpjA, PisA, 2, nada);
    EXPECT_FALSE(c.TemAdmissao()) << nada;
    EXPECT_EQ(c.DataAdmissao(), DataNula) << nada;
    EXPECT_EQ(c, semData) << nada;
    EXPECT_EQ(c.Hash(), semData.Hash()) << nada;
  }
  EXPECT_EQ(TChaveVinculo().DataAdmissao(), DataNula);
  EXPECT_EQ(semData.AdmissaoTexto(), "");
}

// A quarter day added to the date is dropped, so the two keys are equal. The set of three keys
// therefore holds two: the dated one and the undated one.
TEST(ChaveVinculo, TheAdmissionIsAWholeDay) {
  const TChaveVinculo manha(1, CnpjA, PisA, 1, D(1, 2, 2010) + 0.25);
  const TChaveVinculo dia(1, CnpjA, PisA, 1, D(1, 2, 2010));
  EXPECT_EQ(manha, dia);
  EXPECT_EQ(std::hash<TChaveVinculo>{}(manha), std::hash<TChaveVinculo>{}(dia));
  EXPECT_EQ(manha.DataAdmissao(), D(1, 2, 2010));
  EXPECT_NE(dia, TChaveVinculo(1, CnpjA, PisA, 1, D(2, 2, 2010)));
  EXPECT_NE(dia, TChaveVinculo(1, CnpjA, PisA, 1, DataNula));
  EXPECT_NE(dia, TChaveVinculo(2, CnpjA, PisA, 1, D(1, 2, 2010)));
  EXPECT_NE(dia, TChaveVinculo(1, CnpjA, PisA, 11, D(1, 2, 2010)));
  const std::unordered_set<TChaveVinculo> chaves{manha, dia, TChaveVinculo(1, CnpjA, PisA, 1, DataNula)};
  EXPECT_EQ(chaves.size(), 2u);
}

// The inscription is padded to 14 digits, the PIS to 11 and the category to 2, and the admission
// is written as day, month and year without separators.
TEST(ChaveVinculo, TextFormsArePaddedDigits) {
  const TChaveVinculo c(2, 1234567890, 12345, 1, D(5, 3, 2001));
  EXPECT_EQ(c.InscricaoTexto(), "00001234567890");
  EXPECT_EQ(c.PisTexto(), "00000012345");
  EXPECT_EQ(c.CategoriaTexto(), "01");
  EXPECT_EQ(c.AdmissaoTexto(), "05032001");
}

TEST(ChaveVinculo, ConditionsFindTheLinkWithOrWithoutADateAndScopesFindTheirLinks) {
  TBancoTeste db{NomeTesteAtual()};
  InserirEmpresa(db, 1, CnpjA, "E");
  InserirEmpresa(db, 1, CnpjB, "E");
  const TChaveVinculo datado = Chave(CnpjA, PisA, 2, D(1, 2, 2010));
  // Passing 0 as the date checks that the helper path also turns 0 into "no admission".
  const TChaveVinculo semData = Chave(CnpjA, PisA, 2, 0);
  const TChaveVinculo outro = Chave(CnpjB, PisB, 11, D(1, 2, 2010));
  for (const auto& c : {datado, semData, outro}) {
    InserirTrabalhador(db, c.Pis);
    InserirVinculo(db, c);
  }
  auto contar = [&](const std::string& condicao) {
    return db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE 1 = 1" + condicao);
  };
  EXPECT_EQ(contar(" AND " + datado.Condicao()), 1);
  EXPECT_EQ(contar(" AND " + semData.Condicao()), 1);
  EXPECT_EQ(contar(" AND " + Chave(CnpjA, PisA, 2, D(2, 2, 2010)).Condicao()), 0);

  auto r = db.Sessao().AbrirConsulta("SELECT * FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " + semData.Condicao());
  // A key rebuilt from a row that was read back maps the stored undated value to the same key.
  EXPECT_EQ(TChaveVinculo::DaLinha(*r), semData);

  EXPECT_EQ(contar(TEscopoVinculos::Todos().Condicao()), 3);
  EXPECT_EQ(contar(TEscopoVinculos::Empresa(1, CnpjA).Condicao()), 2);
  EXPECT_EQ(contar(TEscopoVinculos::Vinculo(semData).Condicao()), 1);
  EXPECT_TRUE(TEscopoVinculos::Empresa(1, CnpjA).Contem(semData));
  EXPECT_FALSE(TEscopoVinculos::Empresa(1, CnpjA).Contem(outro));
  EXPECT_FALSE(TEscopoVinculos::Vinculo(semData).Contem(datado));
  EXPECT_TRUE(TEscopoVinculos::Todos().Contem(outro));
}

}  // namespace
