#include "envelope/Assinatura.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

#include "app/Global.h"
#include "envelope/Envelope.h"
#include "envelope/EstadoEnvelope.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

struct LiberaBio {
  void operator()(BIO* p) const { BIO_free_all(p); }
};
struct LiberaCms {
  void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
struct LiberaStore {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
};
struct LiberaContexto {
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};
struct LiberaCertificados {
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
using TBio = std::unique_ptr<BIO, LiberaBio>;
using TCms = std::unique_ptr<CMS_ContentInfo, LiberaCms>;
using TStore = std::unique_ptr<X509_STORE, LiberaStore>;
using TContexto = std::unique_ptr<X509_STORE_CTX, LiberaContexto>;
using TCertificados = std::unique_ptr<STACK_OF(X509), LiberaCertificados>;
using TX509 = std::unique_ptr<X509, LiberaX509>;

// Larger messages and certificate files are not what a receipt carries.
constexpr size_t kTamanhoMaximoMensagem = size_t{64} << 20;
constexpr uintmax_t kTamanhoMaximoCertificado = uintmax_t{1} << 20;

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Aparado(std::string_view s) {
  while (!s.empty() && Branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && Branco(s.back())) s.remove_suffix(1);
  return s;
}

bool LinhaArmadura(std::string_view linha) {
  const bool inicio = linha.rfind("-----BEGIN ", 0) == 0 || linha.rfind("-----END ", 0) == 0;
  return inicio && linha.size() >= 14 && linha.substr(linha.size() - 5) == "-----";
}

int ValorBase64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The bytes of strict base64 text (padding only at the end), blanks and armour
// lines aside; nothing for any other text.
std::optional<std::string> DecodificarBase64(std::string_view texto) {
  std::string limpo;
  for (size_t inicio = 0; inicio <= texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    const std::string_view linha = Aparado(texto.substr(inicio, fim - inicio));
    if (!LinhaArmadura(linha))
      for (const char c : linha)
        if (!Branco(c)) limpo += c;
    inicio = fim + 1;
  }
  if (limpo.empty() || limpo.size() % 4 != 0) return std::nullopt;
  size_t enchimento = 0;
  if (limpo.back() == '=') ++enchimento;
  if (limpo[limpo.size() - 2] == '=') {
    if (enchimento == 0) return std::nullopt;
    ++enchimento;
  }
  std::string bytes;
  bytes.reserve(limpo.size() / 4 * 3);
  for (size_t i = 0; i < limpo.size(); i += 4) {
    uint32_t bloco = 0;
    const bool ultimo = i + 4 == limpo.size();
    for (size_t j = 0; j < 4; ++j) {
      const char c = limpo[i + j];
      int v = 0;
      if (c == '=' && ultimo && j >= 4 - enchimento) {
        v = 0;
      } else {
        v = ValorBase64(c);
        if (v < 0) return std::nullopt;
      }
      bloco = (bloco << 6) | static_cast<uint32_t>(v);
    }
    const size_t quantos = ultimo ? 3 - enchimento : 3;
    for (size_t k = 0; k < quantos; ++k) bytes += static_cast<char>((bloco >> (16 - 8 * k)) & 0xFF);
  }
  return bytes;
}

// The signing time a signer's signed attributes carry: nothing inside when it
// carries none, nothing at all when the attribute is malformed.
std::optional<std::optional<time_t>> HoraAssinatura(CMS_SignerInfo* si) {
  const int pos = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
  if (pos < 0) return std::optional<time_t>();
  X509_ATTRIBUTE* atributo = CMS_signed_get_attr(si, pos);
  if (!atributo || X509_ATTRIBUTE_count(atributo) != 1) return std::nullopt;
  const ASN1_TYPE* tipo = X509_ATTRIBUTE_get0_type(atributo, 0);
  if (!tipo || (tipo->type != V_ASN1_UTCTIME && tipo->type != V_ASN1_GENERALIZEDTIME)) return std::nullopt;
  std::tm tm{};
  if (ASN1_TIME_to_tm(tipo->value.utctime, &tm) != 1) return std::nullopt;
  return std::optional<time_t>(timegm(&tm));
}

// Every certificate of every file in the folder (PEM, several per file, or a DER
// file) added to the store; answers how many.
int CarregarConfianca(X509_STORE* store, const fs::path& pasta) {
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return 0;
  int quantos = 0;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code ecArquivo;
    if (!it->is_regular_file(ecArquivo) || it->file_size(ecArquivo) > kTamanhoMaximoCertificado || ecArquivo) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) continue;
    TBio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    int doArquivo = 0;
    while (bio) {
      TX509 x(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
      if (!x) break;
      if (X509_STORE_add_cert(store, x.get()) == 1) ++doArquivo;
    }
    if (doArquivo == 0) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
      TX509 x(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
      if (x && p == reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() &&
          X509_STORE_add_cert(store, x.get()) == 1)
        ++doArquivo;
    }
    quantos += doArquivo;
  }
  ERR_clear_error();
  return quantos;
}

// Each signer's certificate (found by CMS_verify) chains to the store at its
// signing time, or now.
bool CadeiasConfiaveis(CMS_ContentInfo* cms, X509_STORE* store) {
  STACK_OF(CMS_SignerInfo)* assinantes = CMS_get0_SignerInfos(cms);
  if (!assinantes || sk_CMS_SignerInfo_num(assinantes) == 0) return false;
  const TCertificados intermediarios(CMS_get1_certs(cms));
  for (int i = 0; i < sk_CMS_SignerInfo_num(assinantes); ++i) {
    CMS_SignerInfo* si = sk_CMS_SignerInfo_value(assinantes, i);
    X509* certificado = nullptr;
    CMS_SignerInfo_get0_algs(si, nullptr, &certificado, nullptr, nullptr);
    if (!certificado) return false;
    const auto hora = HoraAssinatura(si);
    if (!hora) return false;
    const TContexto ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, certificado, intermediarios.get()) != 1) return false;
    if (*hora) X509_STORE_CTX_set_time(ctx.get(), 0, **hora);
    if (X509_verify_cert(ctx.get()) != 1) return false;
  }
  return true;
}

bool Verificar(const std::string& mensagem, std::string& conteudo, const fs::path& pastaConfianca) {
  if (mensagem.size() > kTamanhoMaximoMensagem) return false;
  const auto der = DecodificarBase64(mensagem);
  if (!der) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(der->data());
  const auto* fim = p + der->size();
  const TCms cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der->size())));
  if (!cms || p != fim) return false;
  if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) return false;
  // The content must travel with the signature: a detached signature proves
  // nothing about a text it does not carry.
  if (CMS_is_detached(cms.get()) != 0) return false;
  ASN1_OCTET_STRING** interno = CMS_get0_content(cms.get());
  if (!interno || !*interno) return false;

  const TBio saida(BIO_new(BIO_s_mem()));
  if (!saida) return false;
  // The signature against the signer's certificate carried in the message; the
  // chain is checked apart, per signer and at its signing time.
  if (CMS_verify(cms.get(), nullptr, nullptr, nullptr, saida.get(), CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) != 1)
    return false;

  if (!pastaConfianca.empty()) {
    const TStore store(X509_STORE_new());
    if (!store || X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY) != 1) return false;
    if (CarregarConfianca(store.get(), pastaConfianca) == 0) return false;
    if (!CadeiasConfiaveis(cms.get(), store.get())) return false;
  }

  char* dados = nullptr;
  const long tamanho = BIO_get_mem_data(saida.get(), &dados);
  conteudo.assign(dados ? dados : "", tamanho > 0 ? static_cast<size_t>(tamanho) : 0);
  return true;
}

bool LetraOuDigito(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ContemPalavra(std::string_view conteudo, std::string_view palavra) {
  if (palavra.empty()) return false;
  for (size_t pos = conteudo.find(palavra); pos != std::string_view::npos; pos = conteudo.find(palavra, pos + 1)) {
    const size_t depois = pos + palavra.size();
    const bool antesLivre = pos == 0 || !LetraOuDigito(conteudo[pos - 1]);
    const bool depoisLivre = depois == conteudo.size() || !LetraOuDigito(conteudo[depois]);
    if (antesLivre && depoisLivre) return true;
  }
  return false;
}

}  // namespace

bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo, const fs::path& pastaConfianca) {
  std::lock_guard exclusivo(envelope::Exclusao());
  envelope::DefinirErro("");
  conteudo.clear();
  bool ok = false;
  try {
    ok = Verificar(mensagem, conteudo, pastaConfianca);
  } catch (const std::exception&) {
    ok = false;
  }
  // Nothing of a failed check stays in this thread's OpenSSL error queue.
  ERR_clear_error();
  if (!ok) {
    conteudo.clear();
    envelope::DefinirErro(ErroEnvelopeAssinatura);
  }
  return ok;
}

bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo) {
  return VerificarAssinatura(mensagem, conteudo, global::PastaCertificados);
}

bool VerificarAssinatura(const std::string& mensagem) {
  std::string conteudo;
  return VerificarAssinatura(mensagem, conteudo);
}

bool ConteudoContem(std::string_view conteudo, std::string_view contentId, std::string_view protocolId) {
  return ContemPalavra(conteudo, contentId) && ContemPalavra(conteudo, protocolId);
}

}  // namespace tuvo
