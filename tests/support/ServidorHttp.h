// A loopback HTTP server for the tests of the downloads: answers every request
// on 127.0.0.1 (a port of its own) with the same status and body.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace tuvo::teste {

// With `parar`, sends the headers and part of the body and then nothing for 3 s.
class TServidorHttp {
 public:
  TServidorHttp(int status, std::string corpo, bool parar = false);
  ~TServidorHttp();
  std::string Endereco() const { return "http://127.0.0.1:" + std::to_string(porta_) + "/arquivos/"; }
  int Pedidos() const { return pedidos_; }

 private:
  void Servir();

  int status_;
  std::string corpo_;
  bool parar_;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> fim_{false};
  std::atomic<int> pedidos_{0};
  std::thread fio_;
};

}  // namespace tuvo::teste
