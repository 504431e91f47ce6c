// The texts of the inconsistency listings that depend on the row: the filled
// placeholders of messages 201 and 372 and the company heading.
#include <gtest/gtest.h>

#include "reports/RelInconsistencia.h"

using namespace tuvo;
using R = TRelInconsistencia;

namespace {

// The three fields, as the cases below use them: the period text filled in outside a closing, the
// parenthesized text used in a closing, and the edition date that shows as 10/01/2024 in message
// 372's second placeholder.
const R::TProrata kProrata{"10/01/2024 à 09/02/2024", "(entre 10/01/2024 e 09/02/2024)",
                           datas::CodificarData(2024, 1, 10)};
// Two '&' placeholders: the first takes the content as a month/year, the second takes the edition
// date from kProrata.
const std::string k372 = "Índice não encontrado para a competência & no edital de &. Verifique.";

}  // namespace

// The cases pin the rules for message 201: an '&' is replaced, a text without '&' gets a space and
// the period, and a closing appends the parenthesized text with no space. For 372, "122023"
// becomes "12/2023": the first two characters, a slash, then the rest. A closing leaves 372
// unfilled, other numbers are never filled, and every result is prefixed with "number - ".
TEST(RelInconsistencia, FillsThePlaceholdersOfMessages201And372) {
  struct Caso {
    int numero;
    std::string texto;
    std::string conteudo;
    bool fechamento;
    std::string esperado;
  };
  const Caso casos[] = {
      {201, "Data fora do período: &", "", false, "201 - Data fora do período: 10/01/2024 à 09/02/2024"},
      {201, "Data fora do período", "", false, "201 - Data fora do período 10/01/2024 à 09/02/2024"},
      {201, "Data fora do período", "", true, "201 - Data fora do período(entre 10/01/2024 e 09/02/2024)"},
      {372, k372, "122023", false,
       "372 - Índice não encontrado para a competência 12/2023 no edital de 10/01/2024. Verifique."},
      // A content shorter than six characters gives what there is of it.
      {372, k372, "12", false,
       "372 - Índice não encontrado para a competência 12/ no edital de 10/01/2024. Verifique."},
      {372, k372, "1", false, "372 - Índice não encontrado para a competência 1/ no edital de 10/01/2024. Verifique."},
      {372, k372, "", false, "372 - Índice não encontrado para a competência / no edital de 10/01/2024. Verifique."},
      {372, k372, "122023", true, "372 - " + k372},
      {99, "Outro & texto", "x", false, "99 - Outro & texto"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(R::DescricaoErro(c.numero, c.texto, c.conteudo, c.fechamento, kProrata), c.esperado) << c.conteudo;
}

// Type "1" gets the CNPJ mask, type "2" is zero-padded to 12 digits, and "9" is padded to 14 and
// masked like "1". An empty name drops the " - name" part, and a blank inscription gives no
// heading at all.
TEST(RelInconsistencia, CompanyHeadingByInscriptionType) {
  EXPECT_EQ(R::CabecalhoEmpresa("1", "11222333000181", "PADARIA"), "EMPRESA: 11.222.333/0001-81 - PADARIA");
  EXPECT_EQ(R::CabecalhoEmpresa("2", "1234567890", "OBRA"), "EMPRESA: 001234567890 - OBRA");
  EXPECT_EQ(R::CabecalhoEmpresa("9", "191", ""), "EMPRESA: 00.000.000/0001-91");
  EXPECT_EQ(R::CabecalhoEmpresa("1", "  ", "SEM INSCRICAO"), "");
}
