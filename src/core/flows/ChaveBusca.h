// The tagged search keys the key-entry dialogs hand to the consultation screens:
// a tag ("INSCRICAO", "RAZAO", "PIS/PASEP", "NOME" or "PROTOCOLO"), "-" and the
// value. An empty key means that no search was asked for. The consultation
// screens find the key in their grids with TUtilitarios::LocalizarNaGrade.
#pragma once

#include <string>
#include <string_view>

namespace tuvo {

// The company key read back for the balance-load consultation: whether a key
// was entered, its kind ("E" a company key, "F" a worker's PIS/PASEP), the value
// after the first "-" and the whole tagged key.
struct TRegistroBusca {
  bool achado = false;
  std::string tipo;
  std::string valor;
  std::string chave;
};

class TChaveBusca {
 public:
  // The first field given (not blank) wins: "INSCRICAO-" + inscription, else
  // "RAZAO-" + the upper-cased name, else "PIS/PASEP-" + PIS; "" for none.
  static std::string Empresa(std::string_view inscricao, std::string_view razaoSocial, std::string_view pis);
  // "PIS/PASEP-" + PIS, else "NOME-" + the upper-cased name; "" for none.
  static std::string Trabalhador(std::string_view pis, std::string_view nome);
  // "PROTOCOLO-" + the masked protocol when it holds anything besides its dots,
  // else "INSCRICAO-" + inscription, else "PIS/PASEP-" + PIS; "" for none.
  static std::string Protocolo(std::string_view protocolo, std::string_view inscricao, std::string_view pis);
  // Whether the masked protocol ("XXXXXXXX.XXXXXXXX.XXXXXXXX.XXXXXXXX") holds
  // anything besides its dots and blanks.
  static bool ProtocoloPreenchido(std::string_view protocolo);
  // The search record of a tagged key.
  static TRegistroBusca Registro(const std::string& chave);
};

}  // namespace tuvo
