/*
 * Serves one fixed response per connection on a loopback socket, over plain http or https. The
 * constructor binds a free port, builds the TLS material when asked, writes the certificate as PEM
 * and starts a thread in Servir. That thread accepts connections one at a time and hands each to
 * Responder, which reads the headers, counts the request and sends the response in the way
 * TRespostaHttp chooses. The destructor makes accept fail so the thread ends before it is joined.
 */
#include "support/ServidorHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tuvo::teste {

namespace {

void ExigirServidor(bool ok, const char* oque) {
  if (!ok) throw std::runtime_error(std::string("servidor de teste: ") + oque);
}

// Everything or nothing sent; never a SIGPIPE when the client has gone.
bool Enviar(int conexao, SSL* ssl, const char* dados, size_t n) {
  // SSL_write and send may take fewer bytes than asked, hence the loop; a zero or negative count
  // ends it as a failure.
  while (n > 0) {
    const int k =
        ssl ? SSL_write(ssl, dados, static_cast<int>(n)) : static_cast<int>(send(conexao, dados, n, MSG_NOSIGNAL));
    if (k <= 0) return false;
    dados += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

// The https server's key, its self-signed certificate for 127.0.0.1 and the
// context that presents them.
struct TServidorHttp::TTls {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificado{nullptr, X509_free};
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx{nullptr, SSL_CTX_free};

  TTls() {
    chave.reset(EVP_EC_gen("P-256"));
    ExigirServidor(chave != nullptr, "EVP_EC_gen");
    certificado.reset(X509_new());
    X509* x = certificado.get();
    // The field counts from zero, so 2 means X.509 v3, which the extensions need.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(x, nome);
    X509_set_pubkey(x, chave.get());
    X509V3_CTX v3;
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    for (const auto& [nid, valor] :
         {std::pair{NID_basic_constraints, "critical,CA:TRUE"}, std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
          std::pair{NID_key_usage, "digitalSignature,keyCertSign"}}) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor);
      ExigirServidor(e != nullptr, "X509V3_EXT_conf_nid");
      X509_add_ext(x, e, -1);
      X509_EXTENSION_free(e);
    }
    ExigirServidor(X509_sign(x, chave.get(), EVP_sha256()) > 0, "X509_sign");
    ctx.reset(SSL_CTX_new(TLS_server_method()));
    ExigirServidor(
        ctx && SSL_CTX_use_certificate(ctx.get(), x) == 1 && SSL_CTX_use_PrivateKey(ctx.get(), chave.get()) == 1,
        "SSL_CTX");
  }
};

// No extra headers, Content-Length sent, no dripping, plain http.
TServidorHttp::TServidorHttp(int status, std::string corpo, bool parar)
    : TServidorHttp(TRespostaHttp{status, std::move(corpo), {}, false, parar, 0}) {}

TServidorHttp::TServidorHttp(TRespostaHttp resposta, bool tls) : resposta_(std::move(resposta)), tls_(tls) {
  escuta_ = socket(AF_INET, SOCK_STREAM, 0);
  // Port left at 0 so the kernel picks a free one, read back by getsockname.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(escuta_, 4);
  socklen_t n = sizeof a;
  getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
  porta_ = ntohs(a.sin_port);
  if (tls_) {
    contexto_ = std::make_unique<TTls>();
    // The pid and port in the name keep parallel test processes from sharing one file.
    certificado_ = std::filesystem::temp_directory_path() /
                   ("servidor-https-" + std::to_string(getpid()) + "-" + std::to_string(porta_) + ".pem");
    FILE* f = std::fopen(certificado_.c_str(), "wb");
    ExigirServidor(f != nullptr, "certificado");
    const bool escreveu = PEM_write_X509(f, contexto_->certificado.get()) == 1;
    std::fclose(f);
    ExigirServidor(escreveu, "PEM_write_X509");
  }
  fio_ = std::thread([this] { Servir(); });
}

TServidorHttp::~TServidorHttp() {
  // Set before the socket is shut, so Servir's loop and Responder's waits stop.
  fim_ = true;
  shutdown(escuta_, SHUT_RDWR);
  close(escuta_);
  fio_.join();
  if (!certificado_.empty()) {
    std::error_code ec;
    std::filesystem::remove(certificado_, ec);
  }
}

void TServidorHttp::Servir() {
  while (!fim_) {
    const int c = accept(escuta_, nullptr, nullptr);
    if (c < 0) return;
    Responder(c);
    close(c);
  }
}

void TServidorHttp::Responder(int c) {
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, SSL_free);
  if (tls_) {
    ssl.reset(SSL_new(contexto_->ctx.get()));
    SSL_set_fd(ssl.get(), c);
    // A failed handshake closes the connection without counting a request.
    if (SSL_accept(ssl.get()) != 1) return;
  }
  std::string pedido;
  char buf[1024];
  // Stops at the blank line ending the headers or when the connection ends; any request body is
  // never read.
  while (pedido.find("\r\n\r\n") == std::string::npos) {
    const int n = ssl ? SSL_read(ssl.get(), buf, sizeof buf) : static_cast<int>(read(c, buf, sizeof buf));
    if (n <= 0) break;
    pedido.append(buf, static_cast<size_t>(n));
  }
  ++pedidos_;
  const TRespostaHttp& r = resposta_;
  std::string cabecalho = "HTTP/1.1 " + std::to_string(r.status) + " X\r\n";
  if (!r.semTamanho) cabecalho += "Content-Length: " + std::to_string(r.corpo.size()) + "\r\n";
  for (const auto& linha : r.cabecalhos) cabecalho += linha + "\r\n";
  cabecalho += "Connection: close\r\n\r\n";
  if (!Enviar(c, ssl.get(), cabecalho.data(), cabecalho.size())) return;
  // A 10-byte body sends 5 bytes, then waits up to 30 × 100 ms = 3 s, cut short once fim_ is set.
  if (r.parar) {
    Enviar(c, ssl.get(), r.corpo.data(), r.corpo.size() / 2);
    for (int i = 0; i < 30 && !fim_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } else if (r.gotejar > 0) {
    // One byte and one pause per step: 4 bytes at 50 ms take about 200 ms.
    for (size_t i = 0; i < r.corpo.size() && !fim_; ++i) {
      if (!Enviar(c, ssl.get(), r.corpo.data() + i, 1)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(r.gotejar));
    }
  } else {
    Enviar(c, ssl.get(), r.corpo.data(), r.corpo.size());
  }
  if (ssl) SSL_shutdown(ssl.get());
}

}  // namespace tuvo::teste
