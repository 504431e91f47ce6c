// The protocol receipt's signature check, with certificates made at test time:
// the signer must chain now to the machine's trust store or to a certificate
// of the trust folder (an authority, an intermediate or the signer itself);
// every refusal gives "0491" and its reason. Reading a receipt file within its
// size limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "envelope/Assinatura.h"
#include "envelope/Envelope.h"
#include "support/BancoTeste.h"
#include "support/CmsTeste.h"

namespace fs = std::filesystem;
using tuvo::ErroEnvelope;
using tuvo::LerArquivoRecibo;
using tuvo::TLeituraRecibo;
using tuvo::VerificarAssinatura;
using tuvo::teste::AssinarCms;
using tuvo::teste::AssinarCmsDer;
using tuvo::teste::Base64;
using tuvo::teste::DiaUtc;
using tuvo::teste::TIdentidadeTeste;
using tuvo::teste::TOpcoesCms;

namespace {

// The payload signed in every case. On success VerificarAssinatura must hand back exactly these
// bytes. The tampering cases rely on it holding the text "PRT-778899", so that Trocar can change
// two characters of it inside the DER.
const std::string kConteudo =
    "<footer><content_id>202403051030450001234500000000042</content_id><protocol_id>PRT-778899</protocol_id></footer>";

// Two authorities (the bank's, trusted, and a foreign one), their signers, a
// signer under an intermediate authority of the bank's, a signer whose
// certificate was valid only in 2021 and one whose certificate starts next
// month.
struct TPki {
  // Every validity window except the 2021 pair is measured from this instant, so the certificates
  // stay current whenever the suite runs. 86400 is one day in seconds, so the trusted authorities
  // run from one day ago to 365 days ahead.
  time_t agora = time(nullptr);
  TIdentidadeTeste ac = TIdentidadeTeste::Autoridade("AC Teste", agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste banco = TIdentidadeTeste::Assinante("Banco Teste", ac, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste estranha = TIdentidadeTeste::Autoridade("AC Estranha", agora - 86400, agora + 365 * 86400);
  // Same subject name as banco, but issued by the foreign authority. A check that matched only
  // names would accept it, so the refusal is expected to mention "Banco Teste".
  TIdentidadeTeste impostor = TIdentidadeTeste::Assinante("Banco Teste", estranha, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste intermediaria =
      TIdentidadeTeste::Intermediaria("AC Intermediária", ac, agora - 86400, agora + 365 * 86400);
  TIdentidadeTeste agencia =
      TIdentidadeTeste::Assinante("Agência Teste", intermediaria, agora - 86400, agora + 365 * 86400);
  // This authority spans 2020 to 2030, so in the cases that use it only the leaf banco2021 is out
  // of its window.
  TIdentidadeTeste acAntiga = TIdentidadeTeste::Autoridade("AC 2021", DiaUtc(2020, 1, 1), DiaUtc(2030, 1, 1));
  TIdentidadeTeste banco2021 =
      TIdentidadeTeste::Assinante("Banco 2021", acAntiga, DiaUtc(2021, 1, 1), DiaUtc(2021, 12, 31));
  // The window opens 30 days after agora, so at test time this certificate is not yet valid, while
  // its authority ac is.
  TIdentidadeTeste futuro = TIdentidadeTeste::Assinante("Banco Futuro", ac, agora + 30 * 86400, agora + 365 * 86400);
};

// All cases and tests share one set of identities, built on the first call. That keeps the
// certificates written into trust folders identical to the ones that signed the messages.
const TPki& Pki() {
  static const TPki pki;
  return pki;
}

// The DER with its first occurrence of `de` replaced (same length).
std::string Trocar(std::string der, const std::string& de, const std::string& para) {
  // Because the replacement has the same length, the DER length fields stay correct. Parsing
  // therefore still succeeds, and the refusal comes from the cryptographic check. If the text is
  // absent, the test fails and the DER comes back unchanged.
  const auto pos = der.find(de);
  EXPECT_NE(pos, std::string::npos);
  if (pos != std::string::npos) der.replace(pos, de.size(), para);
  return der;
}

// The trust folder of a case. None: the machine's store alone, which never
// holds the certificates made here.
enum class Pasta {
  Nenhuma,
  Confiavel,
  SoEstranha,
  Inexistente,
  // The folder is created but left empty (the default branch below).
  Vazia,
  // The folder holds a PEM frame whose body is not a certificate, plus a subfolder, so no file
  // yields a usable certificate.
  SoLixo,
  Der,
  // One file holds two PEM certificates, the foreign authority first. The reader must go past the
  // first to reach acAntiga.
  Antiga,
  SoIntermediaria,
  // The signer's own certificate, in DER, is the only trust anchor.
  SoAssinante
};

struct Caso {
  const char* nome;
  std::function<std::string(const TPki&)> mensagem;
  Pasta pasta;
  // The value VerificarAssinatura is expected to return.
  bool verifica;
  // Left empty, it matches any reason, since std::string::find of "" returns 0.
  const char* motivo = "";  // part of the reason of a refusal
};

// googletest prints parameters with this overload, so failures show the case name instead of raw
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Nenhuma returns an empty path, meaning no folder is passed. Inexistente returns the path without
// creating it. Every other kind creates the folder first and then fills it.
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
      // A plain-text file sits beside the authority, so the reader must skip files it cannot parse
      // rather than refuse the whole folder.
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
      // Both PEM blocks are concatenated into one stream and end up in a single file.
      std::ofstream(p / "duas.pem") << pki.estranha.CertificadoPem() << pki.acAntiga.CertificadoPem();
      break;
    case Pasta::SoIntermediaria:
      pki.intermediaria.GravarCertificado(p / "intermediaria.pem");
      break;
    case Pasta::SoAssinante:
      pki.banco.GravarCertificado(p / "banco.cer", true);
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
  // The folder is named after the running test instance, so cases do not see each other's files.
  const fs::path pasta = PrepararPasta(c.pasta, tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual()));
  const std::string mensagem = c.mensagem(Pki());
  // Both outputs start with stale text. This proves the function clears them on refusal and
  // overwrites them on success.
  std::string conteudo = "resto de outra chamada", motivo = "outro motivo";
  // ASSERT stops the case here on a wrong verdict, and the reason is printed to help diagnose it.
  ASSERT_EQ(VerificarAssinatura(mensagem, conteudo, pasta, motivo), c.verifica) << motivo;
  if (c.verifica) {
    EXPECT_EQ(conteudo, kConteudo);
    EXPECT_EQ(ErroEnvelope(), "");
    EXPECT_EQ(motivo, "");
  } else {
    EXPECT_EQ(conteudo, "");
    // On every refusal the recorded error code must be "0491". On success it must be empty.
    EXPECT_EQ(ErroEnvelope(), "0491");
    EXPECT_NE(motivo, "");
    EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
  }
}

// Cases come in groups: decoding failures, tampering, which folder content anchors which chain,
// and the time checks. The impostor is refused both without a folder and with the bank's
// authority, since its chain ends at the foreign authority. The final lambda names each instance
// after its nome.
INSTANTIATE_TEST_SUITE_P(
    Cases, Signature,
    ::testing::Values(
        Caso{"valid_signature_without_a_trusted_certificate",
             [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Nenhuma, false,
             "nenhum certificado confiável"},
        Caso{"pem_armour_and_blanks",
             [](const TPki& p) {
               TOpcoesCms o;
               o.armadura = true;
               // PEM armour, a leading CRLF and spaces, and trailing blank lines must all be
               // tolerated around the base64.
               return "\r\n  " + AssinarCms(kConteudo, p.banco, o) + "\n\n";
             },
             Pasta::Confiavel, true},
        Caso{"one_line_without_breaks",
             [](const TPki& p) {
               std::string s = AssinarCms(kConteudo, p.banco);
               // Removing every newline leaves the whole base64 on one line, which must still
               // decode.
               std::erase(s, '\n');
               return s;
             },
             Pasta::Confiavel, true},
        Caso{
            "altered_content",
            [](const TPki& p) { return Base64(Trocar(AssinarCmsDer(kConteudo, p.banco), "PRT-778899", "PRT-778800")); },
            Pasta::Confiavel, false, "não confere"},
        Caso{"altered_signature_value",
             [](const TPki& p) { return tuvo::teste::AlterarAssinatura(AssinarCms(kConteudo, p.banco)); },
             Pasta::Confiavel, false, "não confere"},
        Caso{"altered_signer_certificate",
             [](const TPki& p) {
               // One letter of the name inside the embedded signer certificate changes. The
               // issuer's signature over that certificate then no longer matches, so the chain
               // fails. No particular reason text is required.
               return Base64(Trocar(AssinarCmsDer(kConteudo, p.banco), "Banco Teste", "Banco Tesse"));
             },
             Pasta::Confiavel, false},
        Caso{"detached_signature",
             [](const TPki& p) {
               TOpcoesCms o;
               // The signature is made without embedding the content, so there is no payload to
               // return.
               o.destacada = true;
               return AssinarCms(kConteudo, p.banco, o);
             },
             Pasta::Confiavel, false, "não traz o conteúdo"},
        Caso{"not_base64", [](const TPki&) { return std::string("isto não é base64!"); }, Pasta::Confiavel, false,
             "base64"},
        Caso{"empty", [](const TPki&) { return std::string(); }, Pasta::Confiavel, false},
        Caso{"base64_of_other_bytes", [](const TPki&) { return Base64(kConteudo); }, Pasta::Confiavel, false,
             "CMS SignedData"},
        Caso{"base64_padding_inside",
             [](const TPki& p) {
               std::string s = AssinarCms(kConteudo, p.banco);
               // Padding characters placed at offset 8, mid-stream, must make the decoding fail.
               s.insert(8, "====");
               return s;
             },
             Pasta::Confiavel, false},
        Caso{"trailing_bytes_after_the_signature",
             [](const TPki& p) { return Base64(AssinarCmsDer(kConteudo, p.banco) + "xyz"); }, Pasta::Confiavel,
             false},
        Caso{"foreign_ca_without_trust_folder", [](const TPki& p) { return AssinarCms(kConteudo, p.impostor); },
             Pasta::Nenhuma, false, "Banco Teste"},
        Caso{"foreign_ca_with_trust_folder", [](const TPki& p) { return AssinarCms(kConteudo, p.impostor); },
             Pasta::Confiavel, false, "nenhum certificado confiável"},
        Caso{"trusted_ca", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Confiavel, true},
        Caso{"trusted_ca_in_der", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Der, true},
        Caso{"signer_trusted_directly", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); },
             Pasta::SoAssinante, true},
        Caso{"other_signer_beside_a_directly_trusted_one",
             [](const TPki& p) { return AssinarCms(kConteudo, p.agencia, {}, &p.intermediaria); }, Pasta::SoAssinante,
             false},
        Caso{"signer_trusted_through_an_intermediate_only",
             [](const TPki& p) { return AssinarCms(kConteudo, p.agencia, {}, &p.intermediaria); },
             Pasta::SoIntermediaria, true},
        Caso{"trusted_intermediate_not_carried_in_the_message",
             [](const TPki& p) { return AssinarCms(kConteudo, p.agencia); }, Pasta::SoIntermediaria, true},
        Caso{"signer_of_the_root_beside_a_trusted_intermediate",
             [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::SoIntermediaria, false},
        Caso{"folder_with_only_the_foreign_ca", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); },
             Pasta::SoEstranha, false},
        Caso{"trust_folder_missing", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Inexistente,
             false, "não existe ou não tem certificado"},
        Caso{"trust_folder_empty", [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::Vazia, false,
             "não existe ou não tem certificado"},
        Caso{"trust_folder_without_a_readable_certificate",
             [](const TPki& p) { return AssinarCms(kConteudo, p.banco); }, Pasta::SoLixo, false,
             "não existe ou não tem certificado"},
        // The signing time is the signer's word: the certificate must be valid now.
        Caso{"expired_signer_claiming_a_signing_time_while_valid",
             [](const TPki& p) {
               TOpcoesCms o;
               // 15 June 2021 is inside banco2021's window, but validity is judged now. The
               // refusal must therefore state the expiry in day/month/year form.
               o.hora = DiaUtc(2021, 6, 15);
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, false, "venceu em 31/12/2021"},
        Caso{"expired_signer_signed_after_expiry",
             [](const TPki& p) {
               TOpcoesCms o;
               // The claimed time is itself after the 31 December 2021 expiry.
               o.hora = DiaUtc(2022, 6, 15);
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, false, "venceu"},
        Caso{"expired_signer_without_signing_time",
             [](const TPki& p) {
               TOpcoesCms o;
               // No signing-time attribute is present, so only the current time can be used, and
               // the certificate is still expired.
               o.semHora = true;
               return AssinarCms(kConteudo, p.banco2021, o);
             },
             Pasta::Antiga, false, "venceu"},
        Caso{"not_yet_valid_signer_claiming_a_signing_time_while_valid",
             [](const TPki& p) {
               TOpcoesCms o;
               // 60 days ahead falls inside futuro's window, which starts at day 30. Yet now is
               // before that, so the claim must not help.
               o.hora = p.agora + 60 * 86400;
               return AssinarCms(kConteudo, p.futuro, o);
             },
             Pasta::Confiavel, false, "só vale a partir de"},
        Caso{"not_yet_valid_signer", [](const TPki& p) { return AssinarCms(kConteudo, p.futuro); }, Pasta::Confiavel,
             false, "só vale a partir de"},
        Caso{"no_signing_time_checked_now",
             [](const TPki& p) {
               TOpcoesCms o;
               // With no signing time and a currently valid certificate, the signature is
               // accepted.
               o.semHora = true;
               return AssinarCms(kConteudo, p.banco, o);
             },
             Pasta::Confiavel, true},
        Caso{"intermediate_carried_in_the_message",
             [](const TPki& p) { return AssinarCms(kConteudo, p.agencia, {}, &p.intermediaria); }, Pasta::Confiavel,
             true},
        Caso{"intermediate_missing", [](const TPki& p) { return AssinarCms(kConteudo, p.agencia); }, Pasta::Confiavel,
             false, "nenhum certificado confiável"}),
    [](const auto& info) { return std::string(info.param.nome); });

namespace {

// Sets an environment variable for the life of the object, then puts back what
// was there.
class TVariavel {
 public:
  // Any previous value is saved before it is overwritten. The third argument, 1, makes setenv
  // replace an existing value.
  TVariavel(const char* nome, const std::string& valor) : nome_(nome) {
    if (const char* antes = std::getenv(nome)) antes_ = antes;
    setenv(nome, valor.c_str(), 1);
  }
  // The variable is restored if it existed and removed otherwise, so later tests see the original
  // environment.
  ~TVariavel() {
    if (antes_)
      setenv(nome_, antes_->c_str(), 1);
    else
      unsetenv(nome_);
  }

 private:
  // Only the pointer is kept, so the caller's string must outlive the object. Here the names are
  // literals.
  const char* nome_;
  std::optional<std::string> antes_;
};

}  // namespace

// The machine's trust store (here pointed at a file holding the bank's
// authority) is trusted with or without a trust folder.
TEST(Signature, TheMachinesTrustStoreCounts) {
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  // The bank's authority is written to the file that SSL_CERT_FILE will point at.
  Pki().ac.GravarCertificado(pasta / "maquina.pem");
  // An empty folder for SSL_CERT_DIR, so the machine's store holds only maquina.pem.
  fs::create_directory(pasta / "hashes");
  fs::create_directory(pasta / "estranha");
  Pki().estranha.GravarCertificado(pasta / "estranha" / "estranha.pem");
  const std::string mensagem = AssinarCms(kConteudo, Pki().banco);
  std::string conteudo;
  // Before the variables are set, the machine's store lacks the test authority, so the signature
  // is refused.
  EXPECT_FALSE(VerificarAssinatura(mensagem, conteudo, {}));
  {
    const TVariavel arquivo("SSL_CERT_FILE", (pasta / "maquina.pem").string());
    const TVariavel hashes("SSL_CERT_DIR", (pasta / "hashes").string());
    EXPECT_TRUE(VerificarAssinatura(mensagem, conteudo, {}));
    EXPECT_EQ(conteudo, kConteudo);
    // A trust folder holding only the foreign authority adds to the machine's store rather than
    // replacing it.
    EXPECT_TRUE(VerificarAssinatura(mensagem, conteudo, pasta / "estranha"));
    // The impostor's chain ends at the foreign authority, which is in neither place.
    EXPECT_FALSE(VerificarAssinatura(AssinarCms(kConteudo, Pki().impostor), conteudo, {}));
  }
  // Once the variables are restored, refusal returns. The test expects the store to be consulted
  // again on each call.
  EXPECT_FALSE(VerificarAssinatura(mensagem, conteudo, {}));
}

namespace {

// What LerArquivoRecibo is given: the path it is handed.
struct CasoLeitura {
  const char* nome;
  // Builds the case's input under the test folder and returns the path handed to LerArquivoRecibo.
  std::function<fs::path(const fs::path& pasta)> preparar;
  TLeituraRecibo::Situacao situacao;
  uintmax_t tamanho;  // of the bytes read
};

void PrintTo(const CasoLeitura& c, std::ostream* os) { *os << c.nome; }

class ReceiptFile : public ::testing::TestWithParam<CasoLeitura> {};

// Writes a 10-byte stub, then resize_file truncates it or pads it with zero bytes to the wanted
// size. Large files are made this way without writing their content.
fs::path Arquivo(const fs::path& pasta, uintmax_t tamanho) {
  const fs::path a = pasta / "recibo.xml";
  std::ofstream(a, std::ios::binary) << "<receipt/>";
  fs::resize_file(a, tamanho);
  return a;
}

}  // namespace

TEST_P(ReceiptFile, IsReadWithinItsLimit) {
  const auto& c = GetParam();
  const fs::path pasta = tuvo::teste::PastaTeste(tuvo::teste::NomeTesteAtual());
  // The path comes straight from the case, so a missing file, a folder and a pipe are all passed
  // through as given.
  const TLeituraRecibo r = LerArquivoRecibo(c.preparar(pasta));
  EXPECT_EQ(r.situacao, c.situacao) << r.motivo;
  EXPECT_EQ(r.bytes.size(), c.tamanho);
  // The reason must be empty exactly when the file was read, and filled for every other outcome.
  EXPECT_EQ(r.motivo.empty(), c.situacao == TLeituraRecibo::Situacao::Lido) << r.motivo;
  if (c.situacao == TLeituraRecibo::Situacao::GrandeDemais) {
    // An oversized file must be reported with the limit written out in the reason.
    EXPECT_NE(r.motivo.find("mais que o limite de 16 MiB"), std::string::npos) << r.motivo;
  }
}

// The cases bracket the limit at TamanhoMaximoRecibo and one byte more, and add a 1 GiB file.
// Every non-read outcome is expected to return zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptFile,
    ::testing::Values(
        CasoLeitura{"small", [](const fs::path& p) { return Arquivo(p, 10); }, TLeituraRecibo::Situacao::Lido, 10},
        CasoLeitura{"empty", [](const fs::path& p) { return Arquivo(p, 0); }, TLeituraRecibo::Situacao::Lido, 0},
        CasoLeitura{"exactly_the_limit", [](const fs::path& p) { return Arquivo(p, tuvo::TamanhoMaximoRecibo); },
                    TLeituraRecibo::Situacao::Lido, tuvo::TamanhoMaximoRecibo},
        CasoLeitura{"one_byte_over_the_limit",
                    [](const fs::path& p) { return Arquivo(p, tuvo::TamanhoMaximoRecibo + 1); },
                    TLeituraRecibo::Situacao::GrandeDemais, 0},
        CasoLeitura{"far_over_the_limit", [](const fs::path& p) { return Arquivo(p, uintmax_t{1} << 30); },
                    TLeituraRecibo::Situacao::GrandeDemais, 0},
        CasoLeitura{"missing", [](const fs::path& p) { return p / "nao.xml"; }, TLeituraRecibo::Situacao::Ilegivel, 0},
        CasoLeitura{"a_folder", [](const fs::path& p) { return p; }, TLeituraRecibo::Situacao::Ilegivel, 0},
        // A pipe with no writer would block a plain read.
        CasoLeitura{"a_pipe",
                    [](const fs::path& p) {
                      const fs::path fifo = p / "recibo.fifo";
                      // mkfifo returns 0 on success. The pipe gets owner-only permissions and is
                      // never opened for writing by the test.
                      EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                      return fifo;
                    },
                    TLeituraRecibo::Situacao::Ilegivel, 0}),
    [](const auto& info) { return std::string(info.param.nome); });
