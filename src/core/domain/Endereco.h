// The address of an employer or of the responsible party (columns of
// ZQMTBG02_EMPRESA) with its checks; owned by a TEstabelecimento.
#pragma once

#include <string>

#include "persistence/Negocio.h"

namespace tuvo {

class TEndereco : public TNegocio {
 public:
  explicit TEndereco(TIbxUtils& sessao);

  void Inicializar() override;
  void Limpar() override;

  // Checks; each clears CodigoErro and leaves its code on failure.
  bool ValidarLogradouro();  // "96"; trims the field
  bool ValidarBairro();      // "95"; trims the field
  bool ValidarLocalidade();  // "94"; trims the field
  bool ValidarCEP();         // "101"
  bool ValidarUF();          // "132" empty, "133" not a state

  // Not empty, not starting with a blank, no two consecutive blanks; trimmed and
  // upper-cased only blanks, digits and A-Z; no run of three equal letters or
  // blanks.
  static bool TextoEnderecoValido(const std::string& texto);
  // No run of three equal consecutive characters among letters and blanks,
  // compared upper-cased; a digit (or any other character) ends a run.
  static bool SemSequenciaTripla(const std::string& texto);

  std::string Logradouro;
  std::string Bairro;
  std::string Localidade;
  std::string CEP;  // digits
  std::string UF;
};

}  // namespace tuvo
