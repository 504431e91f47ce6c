/*
 * Builds throwaway OpenSSL identities and CMS signatures for tests. Each identity gets a fresh
 * P-256 key and a certificate that NovoCertificado fills and signs, either with its own key (a
 * root) or with its issuer's key. AssinarCmsDer signs a text as one identity into DER SignedData,
 * and AssinarCms turns that into base64 through Base64. AlterarAssinatura damages such text so
 * that a check must fail. The XML helpers wrap a signature and its three values into receipt
 * documents, escaping the values with EscaparXml. Checked OpenSSL failures become
 * std::runtime_error through Exigir.
 */
#include "support/CmsTeste.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace tuvo::teste {

namespace {

// Throws std::runtime_error with a message that names the failed step, for example "OpenSSL: falha
// em X509_sign".
void Exigir(bool ok, const char* oque) {
  if (!ok) throw std::runtime_error(std::string("OpenSSL: falha em ") + oque);
}

// The shared_ptr frees the key with EVP_PKEY_free when the last identity copy holding it goes
// away.
std::shared_ptr<EVP_PKEY> NovaChave() {
  EVP_PKEY* k = EVP_EC_gen("P-256");
  Exigir(k != nullptr, "EVP_EC_gen");
  return {k, EVP_PKEY_free};
}

// Builds one extension from its text form and appends it at the end (-1). The context gives
// OpenSSL the issuer and the subject, so that values such as "hash" and "keyid:always" can be
// computed. X509_add_ext stores its own copy, so the local extension is freed here.
void Extensao(X509* x, X509* emissor, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, emissor, x, nullptr, nullptr, 0);
  X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  Exigir(e != nullptr, "X509V3_EXT_conf_nid");
  X509_add_ext(x, e, -1);
  X509_EXTENSION_free(e);
}

// With a null emissor the certificate is self-signed: the issuer name is its own subject, and the
// extension context uses the certificate itself as issuer, so chaveEmissor must then be the
// certificate's own key. Authorities get CA:TRUE with certificate and CRL signing; signers get
// CA:FALSE with digitalSignature and nonRepudiation.
std::shared_ptr<X509> NovoCertificado(const std::string& nome, EVP_PKEY* chave, X509* emissor, EVP_PKEY* chaveEmissor,
                                      bool autoridade, time_t inicio, time_t fim) {
  // One process-wide counter supplies the serial numbers, and each call takes the next one: 1000,
  // 1001, and so on.
  static std::atomic<long> serie{1000};
  std::shared_ptr<X509> x(X509_new(), X509_free);
  Exigir(x != nullptr, "X509_new");
  // Version field 2 means X.509 v3, which the extensions added below need.
  X509_set_version(x.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serie++);
  Exigir(ASN1_TIME_set(X509_getm_notBefore(x.get()), inicio) != nullptr, "notBefore");
  Exigir(ASN1_TIME_set(X509_getm_notAfter(x.get()), fim) != nullptr, "notAfter");
  X509_NAME* n = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(nome.c_str()), -1, -1, 0);
  X509_set_pubkey(x.get(), chave);
  // Its subject becomes the issuer name, and the extension context treats it as the issuer.
  X509* assinadoPor = emissor ? emissor : x.get();
  X509_set_issuer_name(x.get(), X509_get_subject_name(assinadoPor));
  if (autoridade) {
    Extensao(x.get(), assinadoPor, NID_basic_constraints, "critical,CA:TRUE");
    Extensao(x.get(), assinadoPor, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    Extensao(x.get(), assinadoPor, NID_basic_constraints, "critical,CA:FALSE");
    Extensao(x.get(), assinadoPor, NID_key_usage, "critical,digitalSignature,nonRepudiation");
  }
  // The subject key identifier is a hash of this certificate's public key, so X509_set_pubkey must
  // come before this line.
  Extensao(x.get(), assinadoPor, NID_subject_key_identifier, "hash");
  // A root gets no authority key identifier. An issued certificate copies its issuer's key
  // identifier, where "always" turns a missing identifier into an error, so that chain building
  // can match issuer to subject.
  if (emissor) Extensao(x.get(), assinadoPor, NID_authority_key_identifier, "keyid:always");
  // Signing comes last, because any change made to the certificate afterwards would not be covered
  // by the signature.
  Exigir(X509_sign(x.get(), chaveEmissor, EVP_sha256()) > 0, "X509_sign");
  return x;
}

// The pointer refers to the BIO's own buffer, so the bytes are copied into the string before the
// BIO is freed.
std::string TextoDoBio(BIO* b) {
  char* dados = nullptr;
  const long n = BIO_get_mem_data(b, &dados);
  return std::string(dados, static_cast<size_t>(n));
}

}  // namespace

// Root authority: one key is both the certified key and the signing key.
TIdentidadeTeste TIdentidadeTeste::Autoridade(const std::string& nome, time_t inicio, time_t fim) {
  TIdentidadeTeste r;
  r.chave_ = NovaChave();
  r.certificado_ = NovoCertificado(nome, r.chave_.get(), nullptr, r.chave_.get(), true, inicio, fim);
  return r;
}

// The issuer's certificate and key are read only during this call, to name the issuer and to sign.
TIdentidadeTeste TIdentidadeTeste::Intermediaria(const std::string& nome, const TIdentidadeTeste& emissor,
                                                 time_t inicio, time_t fim) {
  TIdentidadeTeste r;
  r.chave_ = NovaChave();
  r.certificado_ = NovoCertificado(nome, r.chave_.get(), emissor.Certificado(), emissor.Chave(), true, inicio, fim);
  return r;
}

TIdentidadeTeste TIdentidadeTeste::Assinante(const std::string& nome, const TIdentidadeTeste& emissor, time_t inicio,
                                             time_t fim) {
  TIdentidadeTeste r;
  r.chave_ = NovaChave();
  r.certificado_ = NovoCertificado(nome, r.chave_.get(), emissor.Certificado(), emissor.Chave(), false, inicio, fim);
  return r;
}

// Writes the PEM text through a memory BIO, which the unique_ptr frees on return or on a throw.
std::string TIdentidadeTeste::CertificadoPem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
  Exigir(PEM_write_bio_X509(b.get(), certificado_.get()) == 1, "PEM_write_bio_X509");
  return TextoDoBio(b.get());
}

// With dados null, i2d_X509 allocates the buffer itself; its bytes are copied into the string and
// the buffer is released with OPENSSL_free.
std::string TIdentidadeTeste::CertificadoDer() const {
  unsigned char* dados = nullptr;
  const int n = i2d_X509(certificado_.get(), &dados);
  Exigir(n > 0, "i2d_X509");
  std::string r(reinterpret_cast<char*>(dados), static_cast<size_t>(n));
  OPENSSL_free(dados);
  return r;
}

void TIdentidadeTeste::GravarCertificado(const std::filesystem::path& arquivo, bool der) const {
  // Binary mode keeps DER bytes unchanged; the temporary stream closes at the end of the
  // statement.
  std::ofstream(arquivo, std::ios::binary) << (der ? CertificadoDer() : CertificadoPem());
}

// Builds the SignedData in steps. CMS_sign with CMS_PARTIAL and no signer returns an empty
// structure. Signer, attributes and certificates are then added, and CMS_final digests the content
// and signs. CMS_BINARY keeps the content bytes as given, with no line-ending translation.
std::string AssinarCmsDer(const std::string& conteudo, const TIdentidadeTeste& assinante, const TOpcoesCms& opcoes,
                          const TIdentidadeTeste* extra) {
  unsigned flags = CMS_BINARY | CMS_PARTIAL;
  if (opcoes.destacada) flags |= CMS_DETACHED;
  std::unique_ptr<BIO, decltype(&BIO_free)> dados(BIO_new_mem_buf(conteudo.data(), static_cast<int>(conteudo.size())),
                                                  BIO_free);
  std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
      CMS_sign(nullptr, nullptr, nullptr, nullptr, flags), CMS_ContentInfo_free);
  Exigir(cms != nullptr, "CMS_sign");
  // A detached signature carries only the digest, so the verifier needs the text separately.
  CMS_set_detached(cms.get(), opcoes.destacada ? 1 : 0);
  // CMS_NOATTR gives this signer no signed attributes at all, hence no signing time.
  const unsigned flagsAssinante = flags | (opcoes.semHora ? CMS_NOATTR : 0u);
  CMS_SignerInfo* si =
      CMS_add1_signer(cms.get(), assinante.Certificado(), assinante.Chave(), EVP_sha256(), flagsAssinante);
  Exigir(si != nullptr, "CMS_add1_signer");
  // The explicit time must be added before CMS_final, which signs over the signed attributes.
  // ASN1_TIME_set with a null target allocates a new time, which the unique_ptr frees. Its type
  // (UTCTime or GeneralizedTime, by year) becomes the attribute's type.
  if (opcoes.hora && !opcoes.semHora) {
    std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> t(ASN1_TIME_set(nullptr, *opcoes.hora), ASN1_TIME_free);
    Exigir(CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, t->type, t.get(), -1) == 1, "signingTime");
  }
  // The extra certificate joins the certificate set, so a verifier can build the chain from signer
  // through intermediate to root.
  if (extra) CMS_add1_cert(cms.get(), extra->Certificado());
  Exigir(CMS_final(cms.get(), dados.get(), nullptr, flags) == 1, "CMS_final");
  unsigned char* der = nullptr;
  // Serialises the same way as CertificadoDer: the library allocates, the string copies, and
  // OPENSSL_free releases.
  const int n = i2d_CMS_ContentInfo(cms.get(), &der);
  Exigir(n > 0, "i2d_CMS_ContentInfo");
  std::string r(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  OPENSSL_free(der);
  return r;
}

std::string AssinarCms(const std::string& conteudo, const TIdentidadeTeste& assinante, const TOpcoesCms& opcoes,
                       const TIdentidadeTeste* extra) {
  return Base64(AssinarCmsDer(conteudo, assinante, opcoes, extra), opcoes.armadura);
}

std::string AlterarAssinatura(std::string base64) {
  // A whole group of four characters before the last one: no padding bits.
  size_t pos = base64.find_last_not_of("=\r\n");
  // At least eight characters must come before the last one, so stepping back five, and possibly
  // one more, cannot pass the start.
  Exigir(pos != std::string::npos && pos >= 8, "AlterarAssinatura");
  // Five back from the last base64 character lands in the group of four before the last. If the
  // last group is full, that is the previous group's third character; with "==" padding it is the
  // previous group's first.
  pos -= 5;
  if (base64[pos] == '\n') --pos;
  // 'A' and 'B' are both base64 characters, so the text still decodes, only to different bytes
  // near the end of the DER.
  base64[pos] = base64[pos] == 'A' ? 'B' : 'A';
  return base64;
}

// EVP_EncodeBlock writes 4 characters per 3 bytes, rounded up, plus a terminating NUL, hence the
// size: 100 bytes give 4·34 + 1 = 137. It returns 136, the length that is kept, and those come out
// as lines of 64, 64 and 8 characters, each ending in a newline. Empty input gives an empty
// string, or only the two armour lines.
std::string Base64(const std::string& bytes, bool armadura) {
  std::string codificado(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(codificado.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  codificado.resize(static_cast<size_t>(n));
  std::string r = armadura ? "-----BEGIN CMS-----\n" : "";
  for (size_t i = 0; i < codificado.size(); i += 64) r += codificado.substr(i, 64) + "\n";
  if (armadura) r += "-----END CMS-----\n";
  return r;
}

// Only &, <, > and " become entities; every other byte, including the bytes of UTF-8 sequences, is
// copied as it is.
std::string EscaparXml(const std::string& texto) {
  std::string r;
  for (const char c : texto) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// The values are escaped, so an identifier "A&B" appears as "A&amp;B". The declaration,
// indentation and newlines are fixed text, so the same values always give the same bytes.
std::string ConteudoRecibo(const std::string& identificador, const std::string& protocolo, const std::string& data) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<protocolo>\n  <content_id>" + EscaparXml(identificador) +
         "</content_id>\n  <protocol_id>" + EscaparXml(protocolo) + "</protocol_id>\n  <protocol_date>" +
         EscaparXml(data) + "</protocol_date>\n</protocolo>\n";
}

// Unlike the three values, corpo and assinatura are inserted unescaped: corpo is already XML, and
// base64 text with its armour lines holds no character that XML reserves.
std::string DocumentoRecibo(const std::string& assinatura, const std::string& identificador,
                            const std::string& protocolo, const std::string& data, const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<receipt>\n  <body>" + corpo +
         "</body>\n  <footer>\n    <signature>" + assinatura + "</signature>\n    <content_id>" +
         EscaparXml(identificador) + "</content_id>\n    <protocol_id>" + EscaparXml(protocolo) +
         "</protocol_id>\n    <protocol_date>" + EscaparXml(data) + "</protocol_date>\n  </footer>\n</receipt>\n";
}

// The value-initialised tm leaves hour, minute and second at 0, and timegm reads it as UTC
// regardless of the local zone. timegm also normalises out-of-range fields, so DiaUtc(2024, 1, 32)
// gives 1 February.
time_t DiaUtc(int ano, int mes, int dia) {
  std::tm tm{};
  tm.tm_year = ano - 1900;
  tm.tm_mon = mes - 1;
  tm.tm_mday = dia;
  return timegm(&tm);
}

}  // namespace tuvo::teste
