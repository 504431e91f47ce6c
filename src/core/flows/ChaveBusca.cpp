/*
 * Builds the tagged search keys by testing the fields in a fixed order of preference, the first
 * non-blank one trimmed and joined to its tag with "-", and reads a key back into a search record
 * by splitting it at its first "-".
 */
#include "ChaveBusca.h"

#include "base/Texto.h"

namespace tuvo {

namespace {

bool Informado(std::string_view campo) { return !texto::Aparar(campo).empty(); }

std::string Marcado(std::string_view tag, std::string_view valor) {
  return std::string(tag) + "-" + texto::Aparar(valor);
}

}  // namespace

std::string TChaveBusca::Empresa(std::string_view inscricao, std::string_view razaoSocial, std::string_view pis) {
  if (Informado(inscricao)) return Marcado("INSCRICAO", inscricao);
  if (Informado(razaoSocial)) return Marcado("RAZAO", texto::MaiusculasAcentos(razaoSocial));
  if (Informado(pis)) return Marcado("PIS/PASEP", pis);
  return {};
}

std::string TChaveBusca::Trabalhador(std::string_view pis, std::string_view nome) {
  if (Informado(pis)) return Marcado("PIS/PASEP", pis);
  if (Informado(nome)) return Marcado("NOME", texto::MaiusculasAcentos(nome));
  return {};
}

std::string TChaveBusca::Protocolo(std::string_view protocolo, std::string_view inscricao, std::string_view pis) {
  // Unlike the other tags, the protocol goes in untrimmed, mask dots and all.
  if (ProtocoloPreenchido(protocolo)) return "PROTOCOLO-" + std::string(protocolo);
  if (Informado(inscricao)) return Marcado("INSCRICAO", inscricao);
  if (Informado(pis)) return Marcado("PIS/PASEP", pis);
  return {};
}

bool TChaveBusca::ProtocoloPreenchido(std::string_view protocolo) {
  // The dots are removed before the blank test, so a mask holding only its dots and blanks counts
  // as empty.
  return Informado(texto::Substituir(std::string(protocolo), ".", ""));
}

TRegistroBusca TChaveBusca::Registro(const std::string& chave) {
  TRegistroBusca r;
  r.chave = chave;
  r.achado = !chave.empty();
  if (!r.achado) return r;
  const size_t traco = chave.find('-');
  // With no "-", traco is npos and the whole key is compared. "PIS/PASEP-123" gives tipo "F" and
  // valor "123"; "RAZAO-X" gives "E".
  r.tipo = chave.compare(0, traco, "PIS/PASEP") == 0 ? "F" : "E";
  r.valor = traco == std::string::npos ? std::string() : chave.substr(traco + 1);
  return r;
}

}  // namespace tuvo
