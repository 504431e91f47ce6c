// The records the right panel shows: read by their key (a link without an
// admission date included) and given as captioned texts with the one formatter
// of each mask.
#include <gtest/gtest.h>

#include "core/tree/CenarioArvore.h"
#include "flows/ConsultaRegistros.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

// Returns the text of the first field with that caption, or "<ausente>" when none has it, so a
// field that is missing fails a check for "" instead of passing it as an empty text.
std::string Valor(const TCamposRegistro& campos, const std::string& rotulo) {
  for (const auto& c : campos)
    if (c.rotulo == rotulo) return c.texto;
  return "<ausente>";
}

// One scenario holds the responsible (CNPJ A), a CEI company, one worker and two links of that
// worker: one with an admission date and one without.
TEST(ConsultaRegistros, EmployersWorkersAndRescissionValuesAsShown) {
  TBancoTeste db(NomeTesteAtual());
  InserirResponsavel(db);
  InserirEmpresa(db, 2, CeiA, "E", "OBRA ALFA");
  InserirTrabalhador(db, PisA, "ANA LIMA");
  // The key carries the admission date, 1 Feb 2010, which the worker lookup below must match
  // exactly.
  const TChaveVinculo datado = Chave(CnpjA, PisA, 1, D(1, 2, 2010));
  // A key with 0 for its admission date: the link without one that the worker query must still
  // find.
  const TChaveVinculo semData = Chave(CeiA, PisA, 2, 0, 2);
  // The state passed here, 2, is the one shown below as "Fechado"; the link without a date gets 1,
  // shown as "Participa do movimento".
  TVinculoTeste v = VinculoParticipavel(2);
  v.remuneracaoRescisao = 1234.56;
  InserirVinculo(db, datado, v);
  InserirVinculo(db, semData, VinculoParticipavel(1, DataNula));
  TConsultaRegistros consulta(db.Sessao());

  // The first argument matches the inscription type given to InserirEmpresa: 1 for the CNPJ
  // companies, 2 for the CEI one.
  const auto responsavel = consulta.Empresa(1, CnpjA);
  ASSERT_TRUE(responsavel);
  EXPECT_EQ(Valor(responsavel->Campos(), "Inscrição"), "11.222.333/0001-81");
  EXPECT_EQ(Valor(responsavel->Campos(), "Tipo de Inscrição"), "CNPJ");
  EXPECT_EQ(Valor(responsavel->Campos(), "CEP"), "70040-010");
  EXPECT_EQ(Valor(responsavel->Campos(), "Telefone"), "(61) 32345678");
  const auto cei = consulta.Empresa(2, CeiA);
  ASSERT_TRUE(cei);
  EXPECT_EQ(Valor(cei->Campos(), "Inscrição"), "123456789010");  // a CEI: its 12 digits
  EXPECT_EQ(Valor(cei->Campos(), "Tipo de Inscrição"), "CEI");
  // CNPJ C was never inserted, so the lookup gives an empty result, not a record of blank fields.
  EXPECT_FALSE(consulta.Empresa(1, CnpjC));

  const auto trabalhador = consulta.Trabalhador(datado);
  ASSERT_TRUE(trabalhador);
  const TCamposRegistro campos = trabalhador->Campos();
  EXPECT_EQ(Valor(campos, "PIS/PASEP"), "200.00000.01-3");
  EXPECT_EQ(Valor(campos, "Nome"), "ANA LIMA");
  EXPECT_EQ(Valor(campos, "Data de Admissão"), "01/02/2010");
  EXPECT_EQ(Valor(campos, "Situação"), "Fechado");
  const auto semAdmissao = consulta.Trabalhador(semData);
  ASSERT_TRUE(semAdmissao);
  EXPECT_EQ(Valor(semAdmissao->Campos(), "Data de Admissão"), "");
  EXPECT_EQ(Valor(semAdmissao->Campos(), "Situação"), "Participa do movimento");
  // Same company, worker and type, one day later: no link matches, so the admission date is part
  // of the lookup.
  EXPECT_FALSE(consulta.Trabalhador(Chave(CnpjA, PisA, 1, D(2, 2, 2010))));

  // Money is shown with a dot for thousands and a comma for cents: 1234.56 gives "1.234,56"; the
  // balance of 1000 is not set here and comes from the scenario's defaults.
  const TCamposRegistro dados = consulta.DadosComplementares(datado).Campos();
  EXPECT_EQ(Valor(dados, "Remuneração do Mês da Rescisão"), "1.234,56");
  EXPECT_EQ(Valor(dados, "Saldo para Fins Rescisórios"), "1.000,00");
  // A link without its rescission row shows its key only.
  db.Executar("DELETE FROM ZQMTBG06_INFORMACAO_RESCISAO WHERE " + semData.Condicao());
  // The query still returns a record when the rescission row is gone, just with its two key
  // fields.
  EXPECT_EQ(consulta.DadosComplementares(semData).Campos().size(), 2u);

  for (int estado = 0; estado <= 3; ++estado) EXPECT_FALSE(TConsultaRegistros::NomeEstadoMovimento(estado).empty());
  EXPECT_EQ(TConsultaRegistros::NomeEstadoMovimento(3), "Guia processada");
}

}  // namespace
