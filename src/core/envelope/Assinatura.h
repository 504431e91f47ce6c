// Verifying the signature of the bank's protocol receipt: a CMS (PKCS #7)
// SignedData with the signed content attached, as base64 text. The signature is
// always checked against the signer's certificate carried in the message; with a
// trust folder, the signer's certificate must also chain to a certificate of
// that folder. A failure sets ErroEnvelope to "0491" (see envelope/Envelope.h)
// and shares the one-at-a-time rule of the packing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tuvo {

// True, with the signed content, when the message verifies. The message is the
// base64 of the DER encoding; blanks, line breaks and PEM armour lines
// ("-----BEGIN ...-----", "-----END ...-----") are allowed. With a trust folder
// (not empty), every certificate file in it (PEM, possibly several per file, or
// DER) is a trust anchor, and each signer's chain is checked at the signing time
// the signature carries, or now when it carries none, for any purpose. A trust
// folder that does not exist or holds no readable certificate fails the check:
// it never falls back to the signature alone. Anything else that fails (not
// base64, not a CMS SignedData, detached content, a wrong signature, an
// untrusted chain): false and "0491".
bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo,
                         const std::filesystem::path& pastaConfianca);
// The same with the configured trust folder (MELQ.ini's PASTA_CERTIFICADOS,
// global::PastaCertificados; none when not configured).
bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo);
bool VerificarAssinatura(const std::string& mensagem);

// Whether the verified content names the receipt's file and protocol: both ids
// are non-empty and each occurs in the content as a whole word (the characters
// around it, if any, are neither letters nor digits), so "123" is not found in
// "41234".
bool ConteudoContem(std::string_view conteudo, std::string_view contentId, std::string_view protocolId);

}  // namespace tuvo
