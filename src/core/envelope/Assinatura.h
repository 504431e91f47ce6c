// Verifying the signature of the bank's protocol receipt: a CMS (PKCS #7)
// SignedData with the signed content attached, as base64 text. The signature is
// checked against the signer's certificate carried in the message, and that
// certificate must chain, now, to a trusted certificate: the machine's trust
// store or a certificate of the trust folder. A failure sets ErroEnvelope to
// "0491" (see envelope/Envelope.h) and shares the one-at-a-time rule of the
// packing. Reading a receipt file is bounded here too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tuvo {

// A receipt file (the XML document, or the signature text alone) is at most
// this size; a larger one is refused before anything of it is read.
inline constexpr uintmax_t TamanhoMaximoRecibo = uintmax_t{16} << 20;

// What reading a receipt file gave.
struct TLeituraRecibo {
  enum class Situacao { Lido, GrandeDemais, Ilegivel };
  Situacao situacao = Situacao::Ilegivel;
  std::string bytes;   // the whole file, when read
  std::string motivo;  // why it was not read, for the user
};

// The bytes of the receipt file: refused, with nothing read, when it is not a
// regular file or is larger than TamanhoMaximoRecibo (also when it grows past
// that while being read).
TLeituraRecibo LerArquivoRecibo(const std::filesystem::path& arquivo);

// True, with the signed content, when the message verifies. The message is the
// base64 of the DER encoding; blanks, line breaks and PEM armour lines
// ("-----BEGIN ...-----", "-----END ...-----") are allowed. Every signer's
// certificate must chain, at the current time (a signing time the signer
// writes is no evidence), to a trusted certificate: one of the machine's trust
// store (OpenSSL's default file and folder, which SSL_CERT_FILE and
// SSL_CERT_DIR may point elsewhere) or, when a trust folder is named (not
// empty), one of its files (PEM, possibly several per file, or DER). A trusted
// certificate may be the signer's own or an intermediate one: the chain need
// not reach a root, so an office may trust the bank's certificate alone.
// Intermediates the message carries are used to build the chain, never
// trusted. A trust folder that is named but does not exist or holds no
// readable certificate fails the check. Anything else that fails (not base64,
// not a CMS SignedData, detached content, a wrong signature, an expired, not
// yet valid or untrusted signer): false, "0491", and the reason in `motivo`.
bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo,
                         const std::filesystem::path& pastaConfianca, std::string& motivo);
bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo,
                         const std::filesystem::path& pastaConfianca);

}  // namespace tuvo
