// A loopback HTTP server for the tests of the downloads: answers every request
// on 127.0.0.1 (a port of its own) with the same response: a status, extra
// header lines (a redirection's "Location"), a body sent whole, half and then
// held, or one byte at a time, with or without its length. Over https it
// presents a certificate of its own for 127.0.0.1, written to a file the
// client is told to trust.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tuvo::teste {

struct TRespostaHttp {
  int status = 200;
  std::string corpo;
  std::vector<std::string> cabecalhos;  // further header lines ("Location: /x")
  bool semTamanho = false;              // no Content-Length: the body ends when the connection closes
  bool parar = false;                   // the headers and half the body, then nothing for 3 s
  int gotejar = 0;                      // ms between the body's bytes, sent one by one (0: all at once)
};

class TServidorHttp {
 public:
  // With `parar`, sends the headers and part of the body and then nothing for 3 s.
  TServidorHttp(int status, std::string corpo, bool parar = false);
  // With `tls`, over https.
  explicit TServidorHttp(TRespostaHttp resposta, bool tls = false);
  ~TServidorHttp();
  TServidorHttp(const TServidorHttp&) = delete;
  TServidorHttp& operator=(const TServidorHttp&) = delete;

  std::string Endereco() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(porta_) + "/arquivos/";
  }
  int Pedidos() const { return pedidos_; }
  // The https server's certificate (PEM): the one authority its client needs.
  const std::filesystem::path& Certificado() const { return certificado_; }

 private:
  struct TTls;
  void Servir();
  void Responder(int conexao);

  TRespostaHttp resposta_;
  bool tls_ = false;
  std::unique_ptr<TTls> contexto_;
  std::filesystem::path certificado_;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> fim_{false};
  std::atomic<int> pedidos_{0};
  std::thread fio_;
};

}  // namespace tuvo::teste
