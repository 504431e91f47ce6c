/*
 * Reads receipt files under a size bound and verifies base64 CMS SignedData receipts in a fixed
 * order. The steps are strict base64 decoding, DER parsing with no trailing bytes, a check that
 * the content is attached, CMS_verify of the signature alone, and then each signer's chain against
 * a store built from OpenSSL's default paths plus the optional folder. The public entry holds the
 * envelope lock and sets the envelope error on failure. unique_ptr deleters free each OpenSSL
 * object on every return path.
 */
#include "envelope/Assinatura.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "envelope/Envelope.h"
#include "envelope/EstadoEnvelope.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

// Each deleter pairs an OpenSSL type with its own free function for the unique_ptr aliases below.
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
  // Frees every certificate and then the stack, as the caller-owned stack returned by
  // CMS_get1_certs requires.
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
// Closes the descriptor on every return path; copying is deleted so it is closed once.
struct TDescritor {
  explicit TDescritor(int f) : fd(f) {}
  int fd;
  TDescritor(const TDescritor&) = delete;
  TDescritor& operator=(const TDescritor&) = delete;
  ~TDescritor() { ::close(fd); }
};
using TBio = std::unique_ptr<BIO, LiberaBio>;
using TCms = std::unique_ptr<CMS_ContentInfo, LiberaCms>;
using TStore = std::unique_ptr<X509_STORE, LiberaStore>;
using TContexto = std::unique_ptr<X509_STORE_CTX, LiberaContexto>;
using TCertificados = std::unique_ptr<STACK_OF(X509), LiberaCertificados>;
using TX509 = std::unique_ptr<X509, LiberaX509>;

// Larger certificate files are not what a trust folder holds.
constexpr uintmax_t kTamanhoMaximoCertificado = uintmax_t{1} << 20;

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Aparado(std::string_view s) {
  while (!s.empty() && Branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && Branco(s.back())) s.remove_suffix(1);
  return s;
}

// Armour is a whole trimmed line that starts with "-----BEGIN " or "-----END " and ends in five
// dashes, e.g. "-----END CMS-----".
bool LinhaArmadura(std::string_view linha) {
  const bool inicio = linha.rfind("-----BEGIN ", 0) == 0 || linha.rfind("-----END ", 0) == 0;
  return inicio && linha.size() >= 14 && linha.substr(linha.size() - 5) == "-----";
}

// Only the standard alphabet is accepted: A–Z give 0–25, a–z 26–51 and digits 52–61, while '=',
// '-' and '_' give -1, so URL-safe text is refused.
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
  // Splits on '\n' and runs once past the last one, so a final line without a break is still read;
  // Aparado drops the '\r' of CRLF text.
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
  // At most two '=' are allowed, and only at the end; a single '=' in the next-to-last place, as
  // in "QQ=A", is refused.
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
      // '=' passes only in the last group and only at the counted padding places (with two pads,
      // at j 2 and 3); anywhere else ValorBase64 refuses it.
      if (c == '=' && ultimo && j >= 4 - enchimento) {
        v = 0;
      } else {
        v = ValorBase64(c);
        if (v < 0) return std::nullopt;
      }
      bloco = (bloco << 6) | static_cast<uint32_t>(v);
    }
    // For "QQ==", Q is 16, so the block is 16<<18 | 16<<12 = 0x410000; two pads leave one byte,
    // the top one, 0x41.
    const size_t quantos = ultimo ? 3 - enchimento : 3;
    for (size_t k = 0; k < quantos; ++k) bytes += static_cast<char>((bloco >> (16 - 8 * k)) & 0xFF);
  }
  return bytes;
}

// Every certificate of every file in the folder (PEM, several per file, or a DER
// file) added to the store; answers how many.
int CarregarConfianca(X509_STORE* store, const fs::path& pasta) {
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return 0;
  int quantos = 0;
  // The error_code forms never throw; a listing error ends the loop keeping what was already
  // loaded, and subfolders are not entered.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code ecArquivo;
    // Skips anything that is not a regular file, is over 1 MiB, or whose status fails;
    // is_regular_file answers false on error, so that case is skipped too.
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
    // DER is tried only when no PEM certificate was added, and is accepted only if the single
    // certificate spans the file to its last byte.
    if (doArquivo == 0) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
      TX509 x(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
      if (x && p == reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() &&
          X509_STORE_add_cert(store, x.get()) == 1)
        ++doArquivo;
    }
    quantos += doArquivo;
  }
  // The failed read that ends each PEM loop leaves errors queued; they are cleared so they do not
  // reach later OpenSSL calls on this thread.
  ERR_clear_error();
  return quantos;
}

// The memory BIO's data is not NUL-terminated, so the string is built from the length it reports.
std::string NomeCertificado(X509* x) {
  if (!x) return "?";
  const TBio bio(BIO_new(BIO_s_mem()));
  if (!bio || X509_NAME_print_ex(bio.get(), X509_get_subject_name(x), 0, XN_FLAG_RFC2253) < 0) return "?";
  char* dados = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &dados);
  return std::string(dados ? dados : "", n > 0 ? static_cast<size_t>(n) : 0);
}

std::string DataCertificado(const ASN1_TIME* t) {
  std::tm tm{};
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return "?";
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M UTC", &tm);
  return texto;
}

// Why the chain of the signer's certificate was refused, in the user's words.
std::string MotivoCadeia(X509_STORE_CTX* ctx, X509* assinante) {
  // The current certificate is where verification stopped, possibly an intermediate, so the name
  // and dates in the reason belong to it.
  const int erro = X509_STORE_CTX_get_error(ctx);
  X509* atual = X509_STORE_CTX_get_current_cert(ctx);
  if (!atual) atual = assinante;
  std::string motivo;
  switch (erro) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
      motivo =
          "o certificado \"" + NomeCertificado(atual) + "\" venceu em " + DataCertificado(X509_get0_notAfter(atual));
      break;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      motivo = "o certificado \"" + NomeCertificado(atual) + "\" só vale a partir de " +
               DataCertificado(X509_get0_notBefore(atual));
      break;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      motivo = "não se liga a nenhum certificado confiável (repositório da máquina ou pasta de certificados)";
      break;
    default:
      motivo = "cadeia de certificados recusada";
      break;
  }
  return "certificado do assinante \"" + NomeCertificado(assinante) + "\" recusado: " + motivo + " (" +
         X509_verify_cert_error_string(erro) + ")";
}

// Each signer's certificate (found by CMS_verify) chains to the store now.
bool CadeiasConfiaveis(CMS_ContentInfo* cms, X509_STORE* store, std::string& motivo) {
  STACK_OF(CMS_SignerInfo)* assinantes = CMS_get0_SignerInfos(cms);
  if (!assinantes || sk_CMS_SignerInfo_num(assinantes) == 0) {
    motivo = "a mensagem não tem assinante";
    return false;
  }
  const TCertificados intermediarios(CMS_get1_certs(cms));
  for (int i = 0; i < sk_CMS_SignerInfo_num(assinantes); ++i) {
    CMS_SignerInfo* si = sk_CMS_SignerInfo_value(assinantes, i);
    X509* certificado = nullptr;
    // Takes the certificate that CMS_verify attached to this signer, so CMS_verify must run first;
    // it stays null when the message did not carry it.
    CMS_SignerInfo_get0_algs(si, nullptr, &certificado, nullptr, nullptr);
    if (!certificado) {
      motivo = "o certificado do assinante não está na mensagem";
      return false;
    }
    // Each signer gets a fresh context, with the shared store as trust, the signer as target and
    // the carried certificates only as untrusted candidates.
    const TContexto ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, certificado, intermediarios.get()) != 1) {
      motivo = "não foi possível preparar a verificação do certificado";
      return false;
    }
    // No time is set, so the chain is checked at the current time; the first failing signer ends
    // the check.
    if (X509_verify_cert(ctx.get()) != 1) {
      motivo = MotivoCadeia(ctx.get(), certificado);
      return false;
    }
  }
  return true;
}

// The trusted certificates: the machine's store and, when named, the folder's.
TStore Confianca(const fs::path& pastaConfianca, std::string& motivo) {
  // Default paths load the machine's store, and purpose ANY stops purpose checks from refusing the
  // signer. PARTIAL_CHAIN lets any certificate in the store end the chain, even the signer's own.
  TStore store(X509_STORE_new());
  if (!store || X509_STORE_set_default_paths(store.get()) != 1 ||
      X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY) != 1 ||
      X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN) != 1) {
    motivo = "não foi possível preparar os certificados confiáveis";
    return nullptr;
  }
  // A named folder that yields no certificate fails the check instead of silently falling back on
  // the machine's store alone.
  if (!pastaConfianca.empty() && CarregarConfianca(store.get(), pastaConfianca) == 0) {
    motivo = "a pasta de certificados " + pastaConfianca.string() + " não existe ou não tem certificado legível";
    return nullptr;
  }
  return store;
}

bool Verificar(const std::string& mensagem, std::string& conteudo, const fs::path& pastaConfianca,
               std::string& motivo) {
  if (mensagem.size() > TamanhoMaximoRecibo) {
    motivo = "assinatura maior que o limite de um recibo";
    return false;
  }
  const auto der = DecodificarBase64(mensagem);
  if (!der) {
    motivo = "a assinatura não é um texto base64";
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(der->data());
  const auto* fim = p + der->size();
  // d2i advances p; stopping short of fim means there are trailing bytes, and those are refused.
  const TCms cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der->size())));
  if (!cms || p != fim || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
    motivo = "a assinatura não é uma mensagem CMS SignedData";
    return false;
  }
  // The content must travel with the signature: a detached signature proves
  // nothing about a text it does not carry.
  ASN1_OCTET_STRING** interno = CMS_get0_content(cms.get());
  // Gives the address of the content pointer; a null at either level means no content is carried.
  if (CMS_is_detached(cms.get()) != 0 || !interno || !*interno) {
    motivo = "a mensagem não traz o conteúdo assinado";
    return false;
  }

  const TBio saida(BIO_new(BIO_s_mem()));
  if (!saida) return false;
  // The signature against the signer's certificate carried in the message; the
  // chain is checked apart, per signer.
  if (CMS_verify(cms.get(), nullptr, nullptr, nullptr, saida.get(), CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) != 1) {
    motivo = "a assinatura não confere com o conteúdo e o certificado do assinante";
    return false;
  }

  // The store is built only after the signature holds, so a bad signature is reported before any
  // trust problem.
  const TStore store = Confianca(pastaConfianca, motivo);
  if (!store || !CadeiasConfiaveis(cms.get(), store.get(), motivo)) return false;

  char* dados = nullptr;
  const long tamanho = BIO_get_mem_data(saida.get(), &dados);
  conteudo.assign(dados ? dados : "", tamanho > 0 ? static_cast<size_t>(tamanho) : 0);
  return true;
}

}  // namespace

TLeituraRecibo LerArquivoRecibo(const fs::path& arquivo) {
  TLeituraRecibo r;
  // Not blocking on a pipe: what is not a regular file is refused below.
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    r.motivo = "Não foi possível abrir " + arquivo.string() + ": " + std::strerror(errno) + ".";
    return r;
  }
  const TDescritor aberto(fd);
  struct stat st {};
  // fstat on the open descriptor checks the very file that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.motivo = arquivo.string() + " não é um arquivo comum.";
    return r;
  }
  const auto grandeDemais = [&](uintmax_t tamanho) {
    r.situacao = TLeituraRecibo::Situacao::GrandeDemais;
    r.bytes.clear();
    r.motivo = "O arquivo " + arquivo.string() + " tem " + std::to_string(tamanho) +
               " bytes, mais que o limite de 16 MiB de um recibo de protocolo; não foi lido.";
    return r;
  };
  if (static_cast<uintmax_t>(st.st_size) > TamanhoMaximoRecibo) return grandeDemais(static_cast<uintmax_t>(st.st_size));
  // Allocates one byte past stat's size, so filling the buffer means the file grew. A size of 10
  // gives room for 11, and reading an 11th byte leads to the growth branch.
  r.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t lidos = 0;
  for (;;) {
    // Room for one byte past the limit tells a file that grew beyond it.
    if (lidos == r.bytes.size()) {
      // Growth doubles the buffer up to the limit plus one; filling that buffer means more than 16
      // MiB was read, so the file is refused.
      if (r.bytes.size() > TamanhoMaximoRecibo) return grandeDemais(lidos);
      r.bytes.resize(std::min<size_t>(r.bytes.size() * 2, TamanhoMaximoRecibo + 1));
    }
    const ssize_t n = ::read(fd, r.bytes.data() + lidos, r.bytes.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.bytes.clear();
      r.motivo = "Não foi possível ler " + arquivo.string() + ": " + std::strerror(errno) + ".";
      return r;
    }
    if (n == 0) break;
    lidos += static_cast<size_t>(n);
  }
  // Trimmed to what was actually read, since the file may have shrunk after fstat.
  r.bytes.resize(lidos);
  r.situacao = TLeituraRecibo::Situacao::Lido;
  return r;
}

bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo, const fs::path& pastaConfianca,
                         std::string& motivo) {
  // Uses the packing's lock, so checks and envelope operations never overlap; the envelope error
  // is set empty first so a success leaves none from an earlier call.
  std::lock_guard exclusivo(envelope::Exclusao());
  envelope::DefinirErro("");
  conteudo.clear();
  motivo.clear();
  bool ok = false;
  // An exception, e.g. from memory exhaustion, becomes a failure with its message as the reason.
  try {
    ok = Verificar(mensagem, conteudo, pastaConfianca, motivo);
  } catch (const std::exception& e) {
    motivo = e.what();
    ok = false;
  }
  // Nothing of a failed check stays in this thread's OpenSSL error queue.
  ERR_clear_error();
  // A failure clears the content so nothing unverified leaves, and a path that set no reason, such
  // as a failed BIO allocation, gets the generic one.
  if (!ok) {
    conteudo.clear();
    if (motivo.empty()) motivo = "a assinatura não pôde ser verificada";
    envelope::DefinirErro(ErroEnvelopeAssinatura);
  }
  return ok;
}

bool VerificarAssinatura(const std::string& mensagem, std::string& conteudo, const fs::path& pastaConfianca) {
  std::string motivo;
  return VerificarAssinatura(mensagem, conteudo, pastaConfianca, motivo);
}

}  // namespace tuvo
