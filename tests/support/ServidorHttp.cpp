#include "support/ServidorHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tuvo::teste {

TServidorHttp::TServidorHttp(int status, std::string corpo, bool parar)
    : status_(status), corpo_(std::move(corpo)), parar_(parar) {
  escuta_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(escuta_, 4);
  socklen_t n = sizeof a;
  getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
  porta_ = ntohs(a.sin_port);
  fio_ = std::thread([this] { Servir(); });
}

TServidorHttp::~TServidorHttp() {
  fim_ = true;
  shutdown(escuta_, SHUT_RDWR);
  close(escuta_);
  fio_.join();
}

void TServidorHttp::Servir() {
  while (!fim_) {
    const int c = accept(escuta_, nullptr, nullptr);
    if (c < 0) return;
    std::string pedido;
    char buf[1024];
    while (pedido.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      pedido.append(buf, static_cast<size_t>(n));
    }
    ++pedidos_;
    const std::string resposta = "HTTP/1.1 " + std::to_string(status_) +
                                 " X\r\nContent-Length: " + std::to_string(corpo_.size()) +
                                 "\r\nConnection: close\r\n\r\n" + corpo_;
    if (parar_) {
      (void)!write(c, resposta.data(), resposta.size() - corpo_.size() / 2);
      for (int i = 0; i < 30 && !fim_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
      (void)!write(c, resposta.data(), resposta.size());
    }
    close(c);
  }
}

}  // namespace tuvo::teste
