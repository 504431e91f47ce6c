// The protocol receipt's text check, without a database: the footer's values
// are taken only when the signed content, read as XML, holds the same values
// in elements content_id, protocol_id and protocol_date; a value that merely
// occurs somewhere in the content does not count.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "base/Datas.h"
#include "files/ReciboProtocolo.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"

using namespace tuvo;
using namespace tuvo::teste;
namespace fs = std::filesystem;

namespace {

// The same values the import test uses, as the footer and the signed content write them.
const std::string kId = "202403011030150001234567890123";
const std::string kProtocolo = "PRT2024000123";
const std::string kData = "05/03/2024";

// Builds the three elements in the bank's order; each argument replaces one value, with the rest
// defaulting to the expected ones.
std::string Campos(const std::string& id = kId, const std::string& protocolo = kProtocolo,
                   const std::string& data = kData) {
  return "<content_id>" + id + "</content_id><protocol_id>" + protocolo + "</protocol_id><protocol_date>" + data +
         "</protocol_date>";
}

// protocol_id and protocol_date as the bank writes them.
std::string Resto() {
  // Used by cases that alter only content_id's form, keeping the other two elements as the bank
  // writes them.
  return "<protocol_id>" + kProtocolo + "</protocol_id><protocol_date>" + kData + "</protocol_date>";
}

struct CasoConteudo {
  const char* nome;
  std::string conteudo;
  // The reason returned must contain this fragment, which names the element and value found, or
  // the element missing.
  const char* motivo;  // part of the reason; empty when accepted
};

// Gives gtest the case's name for messages instead of a byte dump of the struct.
void PrintTo(const CasoConteudo& c, std::ostream* os) { *os << c.nome; }

class SignedContent : public ::testing::TestWithParam<CasoConteudo> {};

}  // namespace

TEST_P(SignedContent, HoldsTheFootersValuesInElements) {
  const auto& c = GetParam();
  // Returns an empty string when all three elements match, otherwise the reason.
  const std::string motivo = TReciboProtocolo::ConferirConteudo(c.conteudo, kId, kProtocolo, kData);
  if (std::string(c.motivo).empty())
    EXPECT_EQ(motivo, "");
  else
    EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
}

// Names come from nome, so they must be valid identifiers. The cases show whitespace around a
// value and CDATA are accepted, prefixes are matched by local name, and repeats must agree. A
// value must equal the footer's exactly, not contain it. Comment text counts as empty, entities
// are not expanded, and an element holding child elements is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedContent,
    ::testing::Values(
        CasoConteudo{"as_the_bank_writes_it", ConteudoRecibo(kId, kProtocolo, kData), ""},
        CasoConteudo{"at_any_depth", "<a><b><c>" + Campos() + "</c></b><d/></a>", ""},
        CasoConteudo{"each_at_its_own_depth",
                     "<a><content_id>" + kId + "</content_id><b><protocol_id>" + kProtocolo +
                         "</protocol_id><c><protocol_date>" + kData + "</protocol_date></c></b></a>",
                     ""},
        CasoConteudo{"trimmed", "<a><content_id>\n  " + kId + "\t</content_id>" + Resto() + "</a>", ""},
        CasoConteudo{"in_cdata", "<a><content_id><![CDATA[" + kId + "]]></content_id>" + Resto() + "</a>", ""},
        CasoConteudo{"with_a_namespace_prefix",
                     "<p:a xmlns:p=\"urn:x\"><p:content_id>" + kId + "</p:content_id><p:protocol_id>" + kProtocolo +
                         "</p:protocol_id><p:protocol_date>" + kData + "</p:protocol_date></p:a>",
                     ""},
        CasoConteudo{"repeated_with_the_same_value", "<a>" + Campos() + "<b>" + Campos() + "</b></a>", ""},
        CasoConteudo{"repeated_with_another_value", "<a>" + Campos() + "<b>" + Campos(kId, "PRT9") + "</b></a>",
                     "diz protocol_id \"PRT9\""},
        CasoConteudo{"another_file", "<a>" + Campos("202403011030150001234567890124") + "</a>", "diz content_id"},
        CasoConteudo{"another_date", "<a>" + Campos(kId, kProtocolo, "5/3/2024") + "</a>", "diz protocol_date"},
        CasoConteudo{"a_longer_value_holding_the_footers", "<a>" + Campos(kId + "0") + "</a>", "diz content_id"},
        CasoConteudo{"empty_element", "<a>" + Campos(kId, "") + "</a>", "diz protocol_id \"\""},
        CasoConteudo{"date_missing",
                     "<a><content_id>" + kId + "</content_id><protocol_id>" + kProtocolo + "</protocol_id></a>",
                     "não tem o elemento protocol_date"},
        CasoConteudo{
            "values_as_attributes",
            "<a content_id=\"" + kId + "\" protocol_id=\"" + kProtocolo + "\" protocol_date=\"" + kData + "\"/>",
            "não tem o elemento content_id"},
        CasoConteudo{"protocol_as_a_tag_name",
                     "<a><content_id>" + kId + "</content_id><" + kProtocolo + "/><protocol_date>" + kData +
                         "</protocol_date></a>",
                     "não tem o elemento protocol_id"},
        CasoConteudo{"protocol_inside_another_value",
                     "<a><content_id>" + kId + "</content_id><obs>protocol_id " + kProtocolo + "</obs><protocol_date>" +
                         kData + "</protocol_date></a>",
                     "não tem o elemento protocol_id"},
        CasoConteudo{"value_inside_a_child_element",
                     "<a><content_id><v>" + kId + "</v></content_id>" + Resto() + "</a>", "contém outros elementos"},
        CasoConteudo{"value_in_a_comment", "<a><content_id><!--" + kId + "--></content_id>" + Resto() + "</a>",
                     "diz content_id \"\""},
        CasoConteudo{"entity_not_expanded",
                     "<!DOCTYPE a [<!ENTITY id \"" + kId + "\">]><a><content_id>&id;</content_id>" + Resto() + "</a>",
                     "diz content_id"},
        CasoConteudo{"plain_text", "arquivo " + kId + " protocolo " + kProtocolo + " data " + kData,
                     "não é um documento XML"},
        CasoConteudo{"broken_xml", "<a>" + Campos() + "<b></a>", "não é um documento XML"},
        CasoConteudo{"empty", "", "não é um documento XML"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(SignedContent, EmptyFooterValuesNeverMatch) {
  // Empty footer values are refused even when the content's elements are equally empty. An empty
  // footer date is refused against the bank's usual content as well.
  const std::string conteudo = "<a>" + Campos("", "", "") + "</a>";
  EXPECT_NE(TReciboProtocolo::ConferirConteudo(conteudo, "", "", ""), "");
  EXPECT_NE(TReciboProtocolo::ConferirConteudo(ConteudoRecibo(kId, kProtocolo, kData), kId, kProtocolo, ""), "");
}

// A document nested far deeper than any stack would allow a recursive walk.
TEST(SignedContent, DeepDocumentsAreWalkedWithoutRecursion) {
  // 200000 levels of nesting; acceptance shows the three elements are still found beneath them.
  constexpr int kProfundidade = 200000;
  std::string conteudo;
  for (int i = 0; i < kProfundidade; ++i) conteudo += "<a>";
  conteudo += Campos();
  for (int i = 0; i < kProfundidade; ++i) conteudo += "</a>";
  EXPECT_EQ(TReciboProtocolo::ConferirConteudo(conteudo, kId, kProtocolo, kData), "");
}

namespace {

// An authority and a bank signer it certifies, both valid from a day ago until a year ahead.
struct TChaves {
  time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
};

// A function-local static builds the keys once and shares them across all parameter cases; C++
// makes its initialisation thread-safe.
const TChaves& Chaves() {
  static const TChaves c;
  return c;
}

struct CasoRecibo {
  const char* nome;
  // The footer's three values are given separately so a case can make them differ from what was
  // signed.
  std::string assinado;             // the signed content
  std::string id, protocolo, data;  // the footer's
  // Empty when the receipt must be accepted.
  const char* codigo;
};

void PrintTo(const CasoRecibo& c, std::ostream* os) { *os << c.nome; }

class Receipt : public ::testing::TestWithParam<CasoRecibo> {};

}  // namespace

TEST_P(Receipt, IsAcceptedOnlyWithItsSignedValues) {
  const auto& c = GetParam();
  const fs::path confianca = PastaTeste(NomeTesteAtual());
  Chaves().ac.GravarCertificado(confianca / "ac.pem");
  // The document carries the signature made over c.assinado, the footer values, and the signed
  // content XML-escaped as the body.
  const std::string xml =
      DocumentoRecibo(AssinarCms(c.assinado, Chaves().banco), c.id, c.protocolo, c.data, EscaparXml(c.assinado));
  TReciboProtocolo r;
  EXPECT_EQ(r.Verificar(xml, confianca), c.codigo) << r.Motivo;
  // Motivo is filled exactly when a code is returned.
  EXPECT_EQ(r.Motivo.empty(), std::string(c.codigo).empty()) << r.Motivo;
  // Footer values with surrounding blanks still yield the bare kId and kProtocolo. The date is
  // decoded to 5 March 2024.
  if (std::string(c.codigo).empty()) {
    EXPECT_EQ(r.Identificador, kId);
    EXPECT_EQ(r.Protocolo, kProtocolo);
    EXPECT_EQ(r.Data, datas::CodificarData(2024, 3, 5));
    EXPECT_EQ(r.ConteudoAssinado, c.assinado);
  }
}

// The 0491 cases are footers contradicting the signed content and signed content lacking the
// elements. The 0385 cases are footer fields refused even when the signed content holds the same
// value: an empty protocol, 31/02, a 31-character id, and a 51-character protocol.
INSTANTIATE_TEST_SUITE_P(
    Cases, Receipt,
    ::testing::Values(
        CasoRecibo{"signed_values", ConteudoRecibo(kId, kProtocolo, kData), kId, kProtocolo, kData, ""},
        CasoRecibo{"footer_values_with_blanks", ConteudoRecibo(kId, kProtocolo, kData), " " + kId + "\n",
                   "\t" + kProtocolo, kData + " ", ""},
        CasoRecibo{"footer_with_another_protocol", ConteudoRecibo(kId, kProtocolo, kData), kId, "PRT1", kData, "0491"},
        CasoRecibo{"footer_with_another_file", ConteudoRecibo(kId, kProtocolo, kData), "202403011030150001234567890999",
                   kProtocolo, kData, "0491"},
        CasoRecibo{"footer_with_another_date", ConteudoRecibo(kId, kProtocolo, kData), kId, kProtocolo, "06/03/2024",
                   "0491"},
        CasoRecibo{"signed_text_naming_the_values", "arquivo " + kId + " protocolo " + kProtocolo + " data " + kData,
                   kId, kProtocolo, kData, "0491"},
        CasoRecibo{"values_signed_as_attributes",
                   "<a content_id=\"" + kId + "\" protocol_id=\"" + kProtocolo + "\" protocol_date=\"" + kData + "\"/>",
                   kId, kProtocolo, kData, "0491"},
        CasoRecibo{"footer_without_protocol", ConteudoRecibo(kId, kProtocolo, kData), kId, "", kData, "0385"},
        CasoRecibo{"footer_date_not_a_date", ConteudoRecibo(kId, kProtocolo, "31/02/2024"), kId, kProtocolo,
                   "31/02/2024", "0385"},
        CasoRecibo{"footer_id_too_long", ConteudoRecibo(kId + "1", kProtocolo, kData), kId + "1", kProtocolo, kData,
                   "0385"},
        CasoRecibo{"footer_protocol_too_long", ConteudoRecibo(kId, std::string(51, 'P'), kData), kId,
                   std::string(51, 'P'), kData, "0385"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Receipt, DocumentsWithoutAFooterOrNotXmlAreRefusedWith0385) {
  // Each const char* is copied into a string; no trust folder is needed, since each input is
  // refused for its form with 0385 and a reason.
  for (const std::string xml : {"", "<receipt/>", "<receipt><footer>", "texto", "<receipt><body/></receipt>"}) {
    TReciboProtocolo r;
    EXPECT_EQ(r.Verificar(xml, {}), "0385") << xml;
    EXPECT_NE(r.Motivo, "") << xml;
  }
}
