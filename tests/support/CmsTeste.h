// Keys, certificates and CMS signatures made at test time with OpenSSL, for the
// tests of the protocol receipt's signature check: a certificate authority, a
// signer it certifies, the base64 SignedData of a text, and the receipt's XML
// around it.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace tuvo::teste {

// A key pair and its certificate.
class TIdentidadeTeste {
 public:
  // A self-signed certificate authority valid from `inicio` to `fim`.
  static TIdentidadeTeste Autoridade(const std::string& nome, time_t inicio, time_t fim);
  // An intermediate certificate authority certified by `emissor`.
  static TIdentidadeTeste Intermediaria(const std::string& nome, const TIdentidadeTeste& emissor, time_t inicio,
                                        time_t fim);
  // A signer (not an authority) certified by `emissor`, valid from `inicio` to `fim`.
  static TIdentidadeTeste Assinante(const std::string& nome, const TIdentidadeTeste& emissor, time_t inicio,
                                    time_t fim);

  std::string CertificadoPem() const;
  std::string CertificadoDer() const;
  // Writes the certificate into a file (PEM or DER).
  void GravarCertificado(const std::filesystem::path& arquivo, bool der = false) const;

  EVP_PKEY* Chave() const { return chave_.get(); }
  X509* Certificado() const { return certificado_.get(); }

 private:
  std::shared_ptr<EVP_PKEY> chave_;
  std::shared_ptr<X509> certificado_;
};

struct TOpcoesCms {
  bool destacada = false;  // the content left out of the SignedData
  bool armadura = false;   // "-----BEGIN CMS-----" lines around the base64
  // Signing time: the given one; none, with no signed attributes at all, when
  // `semHora`; otherwise the current time.
  std::optional<time_t> hora;
  bool semHora = false;
};

// The DER of a CMS SignedData of `conteudo` by the signer, carrying the
// signer's certificate and the extra one (an intermediate), when given.
std::string AssinarCmsDer(const std::string& conteudo, const TIdentidadeTeste& assinante, const TOpcoesCms& opcoes = {},
                          const TIdentidadeTeste* extra = nullptr);
// The same as base64 text in lines of 64 characters.
std::string AssinarCms(const std::string& conteudo, const TIdentidadeTeste& assinante, const TOpcoesCms& opcoes = {},
                       const TIdentidadeTeste* extra = nullptr);

// The base64 text with one character of its last bytes (the signature value,
// which ends the SignerInfo and so the message) changed.
std::string AlterarAssinatura(std::string base64);

// Base64 in lines of 64 characters, optionally within PEM armour lines.
std::string Base64(const std::string& bytes, bool armadura = false);

// The content the bank signs in a protocol receipt: an XML document holding
// the elements content_id, protocol_id and protocol_date with the values
// (escaped for XML).
std::string ConteudoRecibo(const std::string& identificador, const std::string& protocolo, const std::string& data);

// A protocol receipt: the XML document whose body holds `corpo` (XML, as it
// is) and whose footer holds the signature and the three values (escaped).
std::string DocumentoRecibo(const std::string& assinatura, const std::string& identificador,
                            const std::string& protocolo, const std::string& data, const std::string& corpo = {});

// The text escaped for XML element content and attributes.
std::string EscaparXml(const std::string& texto);

// A UTC time of day 0 of the date.
time_t DiaUtc(int ano, int mes, int dia);

}  // namespace tuvo::teste
