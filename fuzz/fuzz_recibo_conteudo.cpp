// Fuzz target: arbitrary bytes as the signed content of a protocol receipt and
// the values of its footer (content, content_id, protocol_id, protocol_date,
// separated by NUL bytes; missing parts are empty). Each run checks the
// content alone (TReciboProtocolo::ConferirConteudo) and, signed with a key
// made for the process and trusted through a folder made for it, as a whole
// receipt (TReciboProtocolo::Verificar). The machine's trust store is pointed
// at nothing, so only that folder is trusted. Promises (a failure aborts):
// - the receipt answers "", "0385" or "0491", and a refusal has its reason;
// - the signature of a trusted signer verifies, so "0491" comes from the
//   content check refusing the values the footer gave, and "" from it
//   accepting them, with the signed content kept as it was;
// - an accepted receipt's values are the signed ones: changing any of them
//   makes the content check refuse.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/ReciboProtocolo.h"
#include "support/CmsTeste.h"

using namespace tuvo;
using namespace tuvo::teste;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

struct TAmbiente {
  std::filesystem::path pasta;
  TIdentidadeTeste ac;
  TIdentidadeTeste banco;
};

// The process's working folder, removed when the process ends.
std::filesystem::path& PastaTrabalho() {
  static std::filesystem::path pasta;
  return pasta;
}

void RemoverPastaTrabalho() {
  std::error_code ec;
  std::filesystem::remove_all(PastaTrabalho(), ec);
}

const TAmbiente& Ambiente() {
  static const TAmbiente ambiente = [] {
    char modelo[] = "/tmp/tuvo-fuzz-recibo-XXXXXX";
    Exigir(mkdtemp(modelo) != nullptr);
    const std::filesystem::path pasta = modelo;
    PastaTrabalho() = pasta;
    std::atexit(RemoverPastaTrabalho);
    std::filesystem::create_directory(pasta / "vazia");
    setenv("SSL_CERT_FILE", "/dev/null", 1);
    setenv("SSL_CERT_DIR", (pasta / "vazia").c_str(), 1);
    const time_t agora = time(nullptr);
    TAmbiente a{
        pasta / "confianca", TIdentidadeTeste::Autoridade("AC Fuzz Recibo", agora - 86400, agora + 3650 * 86400), {}};
    a.banco = TIdentidadeTeste::Assinante("Banco Fuzz Recibo", a.ac, agora - 86400, agora + 3650 * 86400);
    std::filesystem::create_directory(a.pasta);
    a.ac.GravarCertificado(a.pasta / "ac.pem");
    return a;
  }();
  return ambiente;
}

// The content and the three footer values.
std::vector<std::string> Partes(const uint8_t* dados, size_t tamanho) {
  std::vector<std::string> partes(1);
  for (size_t i = 0; i < tamanho; ++i) {
    if (dados[i] == 0 && partes.size() < 4)
      partes.emplace_back();
    else
      partes.back() += static_cast<char>(dados[i]);
  }
  partes.resize(4);
  return partes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ambiente();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const TAmbiente& a = Ambiente();
  const auto partes = Partes(dados, tamanho);
  const std::string& conteudo = partes[0];

  // The content alone, with the raw values: never a crash, a reason when refused.
  const std::string direto = TReciboProtocolo::ConferirConteudo(conteudo, partes[1], partes[2], partes[3]);
  if (partes[1].empty() || partes[2].empty() || partes[3].empty()) Exigir(!direto.empty());

  // The whole receipt.
  const std::string xml = DocumentoRecibo(AssinarCms(conteudo, a.banco), partes[1], partes[2], partes[3]);
  TReciboProtocolo recibo;
  const std::string codigo = recibo.Verificar(xml, a.pasta);
  Exigir(codigo.empty() || codigo == "0385" || codigo == "0491");
  Exigir(codigo.empty() == recibo.Motivo.empty());
  if (codigo == "0385") return 0;
  Exigir(recibo.ConteudoAssinado == conteudo);
  const std::string conferido =
      TReciboProtocolo::ConferirConteudo(conteudo, recibo.Identificador, recibo.Protocolo, recibo.DataTexto);
  Exigir(conferido == recibo.Motivo);
  if (codigo.empty()) {
    Exigir(!recibo.Identificador.empty() && !recibo.Protocolo.empty() && recibo.Data > 0);
    Exigir(!TReciboProtocolo::ConferirConteudo(conteudo, recibo.Identificador + "0", recibo.Protocolo, recibo.DataTexto)
                .empty());
    Exigir(!TReciboProtocolo::ConferirConteudo(conteudo, recibo.Identificador, recibo.Protocolo + "0", recibo.DataTexto)
                .empty());
    Exigir(!TReciboProtocolo::ConferirConteudo(conteudo, recibo.Identificador, recibo.Protocolo, recibo.DataTexto + "0")
                .empty());
  }
  return 0;
}
