/*
 * Holds an address's text parts and checks them one at a time. Each check clears CodigoErro first
 * and sets its own code on failure. The text checks trim an accepted field in place.
 */
#include "domain/Endereco.h"

#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TEndereco::TEndereco(TIbxUtils& sessao) : TNegocio(sessao) { Inicializar(); }

void TEndereco::Inicializar() { Limpar(); }

void TEndereco::Limpar() {
  CodigoErro.clear();
  Logradouro.clear();
  Bairro.clear();
  Localidade.clear();
  CEP.clear();
  UF.clear();
}

// Counts runs of the same letter or blank after upper-casing; any other character breaks the run.
// So "RUAA A" passes, "Baaa" fails on its third A, and "111" passes.
bool TEndereco::SemSequenciaTripla(const std::string& texto) {
  const std::string t = texto::Maiusculas(texto);
  int repeticoes = 0;
  char anterior = 0;
  for (char c : t) {
    const bool conta = c == ' ' || (c >= 'A' && c <= 'Z');
    if (!conta) {
      repeticoes = 0;
      anterior = 0;
      continue;
    }
    repeticoes = (c == anterior) ? repeticoes + 1 : 1;
    anterior = c;
    if (repeticoes >= 3) return false;
  }
  return true;
}

bool TEndereco::TextoEnderecoValido(const std::string& texto) {
  // A leading blank is rejected before trimming, so only trailing padding is forgiven.
  if (texto.empty() || texto[0] == ' ') return false;
  // Looked at trimmed: the blanks a fixed-width field leaves after the text are
  // padding, not a double blank or a run of blanks.
  const std::string t = texto::Maiusculas(texto::Aparar(texto));
  if (!U::SemEspacoDuplo(t)) return false;
  for (char c : t)
    if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return SemSequenciaTripla(t);
}

namespace {
bool ValidarTextoEndereco(std::string& campo, std::string& codigoErro, const char* codigo) {
  codigoErro.clear();
  if (!TEndereco::TextoEnderecoValido(campo)) {
    codigoErro = codigo;
    return false;
  }
  // The field is trimmed only when it passes; a rejected field keeps its padding.
  campo = texto::Aparar(campo);
  return true;
}
}  // namespace

bool TEndereco::ValidarLogradouro() { return ValidarTextoEndereco(Logradouro, CodigoErro, "96"); }
bool TEndereco::ValidarBairro() { return ValidarTextoEndereco(Bairro, CodigoErro, "95"); }
bool TEndereco::ValidarLocalidade() { return ValidarTextoEndereco(Localidade, CodigoErro, "94"); }

bool TEndereco::ValidarCEP() {
  CodigoErro.clear();
  const std::string& c = CEP;
  // Besides the length and the digits, the first five digits must reach 1000: "01000000" passes
  // and "00999000" fails. Four listed values and any text of one repeated character are also
  // refused.
  const bool valido = !c.empty() && c.size() >= 8 && U::SoDigitos(c) && c != "20000000" && c != "30000000" &&
                      c != "70000000" && c != "80000000" && !U::MesmoCaractere(c) &&
                      U::TextoParaInteiro(c.substr(0, 5)) >= 1000;
  if (!valido) CodigoErro = "101";
  return valido;
}

bool TEndereco::ValidarUF() {
  CodigoErro.clear();
  if (U::EstaVazio(UF)) {
    CodigoErro = "132";
    return false;
  }
  auto r =
      Sessao().ConsultarReferencia("SELECT SG_UF FROM ZQMTBT08_UNIDADE_FEDERACAO  WHERE SG_UF = " + U::SQLTexto(UF));
  if (r->Vazio()) CodigoErro = "133";
  return CodigoErro.empty();
}

}  // namespace tuvo
