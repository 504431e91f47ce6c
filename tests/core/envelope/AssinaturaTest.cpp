// The protocol receipt's signature check, with certificates made at test time:
// what verifies with the signature alone, what a trust folder adds (the chain
// to its certificates, at the signing time), and every refusal giving "0491".
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "envelope/Assinatura.h"
#include "envelope/Envelope.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"

namespace fs = std::filesystem;
using tuvo::ConteudoContem;
using tuvo::ErroEnvelope;
using tuvo::VerificarAssinatura;
using tuvo::teste::AssinarCms;
using tuvo::teste::AssinarCmsDer;
using tuvo::teste::Base64;
using tuvo::teste::DiaUtc;
using tuvo::teste::TIdentidadeTeste;
using tuvo::teste::TOpcoesCms;

namespace {

const std::string kConteudo =
    "<footer><content_id>202403051030450001234500000000042</content_id><protocol_id>PRT-778899</protocol_id></footer>";

// Two authorities (the bank's, trusted, and a foreign one), their signers, a
// signer under an intermediate authority of the bank's, and a signer whose
// certificate was valid only in 2021.
struct TPki {
  time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste estranha = TIdentidadeTeste::Autoridade("AC Estranha", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste impostor = TIdentidadeTeste::Assinante("Banco Teste", estranha, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste intermediaria =
      TIdentidadeTeste::Intermediaria("AC Intermediária", ac, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste agencia =
      TIdentidadeTeste::Assinante("Agência Teste", intermediaria, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste acAntiga = TIdentidadeTeste::Autoridade("AC 2021", DiaUtc(2020, 1, 1), DiaUtc(2030, 1, 1));
  TIdentidadeTeste banco2021 =
      TIdentidadeTeste::Assinante("Banco 2021", acAntiga, DiaUtc(2021, 1, 1), DiaUtc(2021, 12, 31));
};

const TPki& Pki() {
  static const TPki pki;
  return pki;
}

// The DER with its first occurrence of `de` replaced (same length).
std::string Trocar(std::string der, const std::string& de, const std::string& para) {
  const auto pos = der.find(de);
  EXPECT_NE(pos, std::string::npos);
  if (pos != std::string::npos) der.replace(pos, de.size(), para);
  return der;
}

enum class Pasta { Nenhuma, Confiavel, SoEstranha, Inexistente, Vazia, SoLixo, Der, Antiga };

struct Caso {
  const char* nome;
  std::function<std::string(const TPki&)> mensagem;
  Pasta pasta;
  bool verifica;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

fs::path PrepararPasta(Pasta tipo, const fs::path& base) {
  const fs::path p = base / "certificados";
  const auto& pki = Pki();
  switch (tipo) {
    case Pasta::Nenhuma:
      return {};
    case Pasta::Inexistente:
      return p;
    default:
      break;
  }
  fs::create_directory(p);
  switch (tipo) {
    case Pasta::Confiavel:
      std::ofstream(p / "leia-me.txt") << "certificados da AC";
      pki.ac.GravarCertificado(p / "ac.pem");
      break;
    case Pasta::SoEstranha:
      pki.estranha.GravarCertificado(p / "estranha.pem");
      break;
    case Pasta::SoLixo:
      std::ofstream(p / "ac.pem") << "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
      fs::create_directory(p / "sub");
      break;
    case Pasta::Der:
      pki.ac.GravarCertificado(p / "ac.cer", true);
      break;
    case Pasta::Antiga:
      std::ofstream(p / "duas.pem") << pki.estranha.CertificadoPem() << pki.acAntiga.CertificadoPem();
      break;
    default:
      break;
  }
  return p;
}

class Signature : public ::testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(Signature, VerifiesOrRefusesWith0491) {
  const auto& c = GetParam();
  const fs::path pasta = PrepararPasta(c.pasta, tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual()));
  const std::string mensagem = c.mensagem(Pki());
  std::string conteudo = "resto de outra chamada";
  ASSERT_EQ(VerificarAssinatura(mensagem, conteudo, pasta), c.verifica);
  if (c.verifica) {
    EXPECT_EQ(conteudo, kConteudo);
    EXPECT_EQ(ErroEnvelope(), "");
  } else {
    EXPECT_EQ(conteudo, "");
    EXPECT_EQ(ErroEnvelope(), "0491");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Signature,
    ::testing::Values(
        Caso{"valid_signature_alone", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Nenhuma,
             true},
        Caso{"pem_armour_and_blanks",
             [](const TPki& p) {
               TOpcoesCms o;
               o.armadura = true;
               return "\r\n  " + AssinarCms(kConteudo, p.banco, o) + "\n\n";
             },
             Pasta::Nenhuma, true},
        Caso{"one_line_without_breaks",
             [](const TPki& p) {
               std::string s = AssinarCms(kConteudo, p.banco);
               std::erase(s, '\n');
               return s;
             },
             Pasta::Nenhuma, true},
        Caso{
            "altered_content",
            [](const TPki& p) { return Base64(Trocar(AssinarCmsDer(kConteudo, p.banco), "PRT-778899", "PRT-778800")); },
            Pasta::Nenhuma, false},
        Caso{"altered_signature_value",
             [](const TPki& p) { return tuvo::teste::AlterarAssinatura(AssinarCms(kConteudo, p.banco)); },
             Pasta::Nenhuma, false},
        Caso{"altered_signer_certificate_with_trust_folder",
             [](const TPki& p) {
               return Base64(Trocar(AssinarCmsDer(kConteudo, p.banco), "Banco Teste", "Banco Tesse"));
             },
             Pasta::Confiavel, false},
        Caso{"detached_signature",
             [](const TPki& p) {
               TOpcoesCms o;
               o.destacada = true;
               return AssinarCms(kConteudo, p.banco, o);
             },
             Pasta::Nenhuma, false},
        Caso{"not_base64", [](const TPki&) { return std::string("isto não é base64!"); }, Pasta::Nenhuma, false},
        Caso{"empty", [](const TPki&) { return std::string(); }, Pasta::Nenhuma, false},
        Caso{"base64_of_other_bytes", [](const TPki&) { return Base64(kConteudo); }, Pasta::Nenhuma, false},
        Caso{"base64_padding_inside",
             [](const TPki& p) {
               std::string s = AssinarCms(kConteudo, p.banco);
               s.insert(8, "====");
               return s;
             },
             Pasta::Nenhuma, false},
        Caso{"trailing_bytes_after_the_signature",
             [](const TPki& p) { return Base64(AssinarCmsDer(kConteudo, p.banco) + "xyz"); }, Pasta::Nenhuma, false},
        Caso{"foreign_ca_without_trust_folder", [](const TPki& p) { return AssinarCms(kConteudo, p.impostor); },
             Pasta::Nenhuma, true},
        Caso{"foreign_ca_with_trust_folder", [](const TPki& p) { return AssinarCms(kConteudo, p.impostor); },
             Pasta::Confiavel, false},
        Caso{"trusted_ca", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Confiavel, true},
        Caso{"trusted_ca_in_der", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Der, true},
        Caso{"folder_with_only_the_foreign_ca", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); },
             Pasta::SoEstranha, false},
        Caso{"trust_folder_missing", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Inexistente,
             false},
        Caso{"trust_folder_empty", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Vazia, false},
        Caso{"trust_folder_without_a_readable_certificate",
             [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::SoLixo, false},
        Caso{"expired_signer_signed_while_valid",
             [](const TPki& p) {
               TOpcoesCms o;
               o.hora = DiaUtc(2021, 6, 15);
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, true},
        Caso{"expired_signer_signed_after_expiry",
             [](const TPki& p) {
               TOpcoesCms o;
               o.hora = DiaUtc(2022, 6, 15);
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, false},
        Caso{"expired_signer_without_signing_time",
             [](const TPki& p) {
               TOpcoesCms o;
               o.semHora = true;
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, false},
        Caso{"no_signing_time_checked_now",
             [](const TPki& p) {
               TOpcoesCms o;
               o.semHora = true;
               return AssinarCms(kConteudo, p.banco, o);
             },
             Pasta::Confiavel, true},
        Caso{"intermediate_carried_in_the_message",
             [](const TPki& p) { return AssinarCms(kConteudo, p.agencia, {}, &p.intermediaria); }, Pasta::Confiavel,
             true},
        Caso{"intermediate_missing", [](const TPki& p) { return AssinarCms(kConteudo, p.agencia); }, Pasta::Confiavel,
             false}),
    [](const auto& info) { return std::string(info.param.nome); });

// With no folder given, the configured one (none by default) applies.
TEST(Signature, ShortFormsUseTheConfiguredFolder) {
  const std::string mensagem = AssinarCms(kConteudo, Pki().impostor);
  std::string conteudo;
  EXPECT_TRUE(VerificarAssinatura(mensagem, conteudo));
  EXPECT_EQ(conteudo, kConteudo);
  EXPECT_FALSE(VerificarAssinatura("nada"));
  EXPECT_EQ(ErroEnvelope(), "0491");
}

namespace {

struct CasoConteudo {
  const char* nome;
  std::string conteudo;
  std::string contentId;
  std::string protocolId;
  bool aceita;
};

void PrintTo(const CasoConteudo& c, std::ostream* os) { *os << c.nome; }

class ContentNames : public ::testing::TestWithParam<CasoConteudo> {};

}  // namespace

TEST_P(ContentNames, BothIdsAsWholeWords) {
  const auto& c = GetParam();
  EXPECT_EQ(ConteudoContem(c.conteudo, c.contentId, c.protocolId), c.aceita);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentNames,
    ::testing::Values(
        CasoConteudo{"both_in_xml", kConteudo, "202403051030450001234500000000042", "PRT-778899", true},
        CasoConteudo{"both_in_plain_text", "arquivo 123 protocolo P9", "123", "P9", true},
        CasoConteudo{"content_id_missing", kConteudo, "202403051030450001234500000000043", "PRT-778899", false},
        CasoConteudo{"protocol_id_missing", kConteudo, "202403051030450001234500000000042", "PRT-7788", false},
        CasoConteudo{"content_id_inside_a_longer_number", "arquivo 41234 protocolo P9", "123", "P9", false},
        CasoConteudo{"content_id_also_as_a_word_later", "41234 e 123 protocolo P9", "123", "P9", true},
        CasoConteudo{"empty_content_id", kConteudo, "", "PRT-778899", false},
        CasoConteudo{"empty_protocol_id", kConteudo, "202403051030450001234500000000042", "", false},
        CasoConteudo{"empty_content", "", "1", "2", false}),
    [](const auto& info) { return std::string(info.param.nome); });
