/*
 * Loads one ZQMTBG02_EMPRESA row into the establishment and its lazily created address, checks
 * each field against the rules of its error code, and renders the digit fields as SQL values.
 * Inicializar sets the SELECT pieces; Carregar adds a WHERE on type and inscription and runs them
 * through SelectCompleto and CarregarSQL, after which CarregarCampos copies the row and pads
 * inscription and CEP to fixed widths. The checks are independent: each clears CodigoErro first,
 * so only the code of the last failing check remains, and several also rewrite their field
 * (trimming, padding) even when they fail.
 */
#include "domain/Estabelecimento.h"

#include "base/Texto.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

// The qualified call names this class's Inicializar explicitly, so the derived classes' own
// Inicializar does not run from here.
TEstabelecimento::TEstabelecimento(TIbxUtils& sessao) : TNegocio(sessao) { TEstabelecimento::Inicializar(); }

TEstabelecimento::~TEstabelecimento() { TEstabelecimento::Limpar(); }

void TEstabelecimento::Inicializar() {
  CodigoErro.clear();
  TipoInscricao = 0;
  Inscricao.clear();
  RazaoSocial.clear();
  SelectCampos =
      "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO AS NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, EMP.SG_UF  , "
      "EMP.NU_IBGE AS NU_IBGE, EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO , EMP.NO_BAIRRO  , EMP.NU_CEP  , "
      "EMP.NO_LOCALIDADE  , EMP.NU_DDD  , EMP.NU_TELEFONE  , EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, "
      "EMP.CO_ENDERECO_VIRTUAL_CONTATO, TRIM(EMP.NO_RAZAO_SOCIAL)AS NO_RAZAO_SOCIAL ";
  SelectTabelas = "FROM ZQMTBG02_EMPRESA EMP ";
}

// Drops the address; the next Endereco() call creates a new empty one.
void TEstabelecimento::Limpar() { endereco_.reset(); }

void TEstabelecimento::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  // The number is padded back to 14 digits, e.g. 123 becomes "00000000000123", matching the width
  // InscricaoFormatada gives type 1.
  Inscricao = U::CompletarZeros(std::to_string(Campo("NU_INSCRICAO").AsInt64()), 14);
  Estado = Campo("IC_ESTADO_EMPRESA").AsString();
  RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
  TEndereco& e = Endereco();
  e.Logradouro = Campo("DE_LOGRADOURO").AsString();
  e.Bairro = Campo("NO_BAIRRO").AsString();
  // The CEP column is a number: a CEP with leading zeros (São Paulo's start with
  // 0) gets them back, so that the stored value passes its own check again.
  const int64_t cep = Campo("NU_CEP").AsInt64();
  // Example: 1310100 is padded to "01310100"; a zero CEP becomes empty text rather than eight
  // zeros.
  e.CEP = cep > 0 ? U::CompletarZeros(std::to_string(cep), 8) : std::string();
  e.Localidade = Campo("NO_LOCALIDADE").AsString();
  e.UF = Campo("SG_UF").AsString();
  DDD = Campo("NU_DDD").AsString();
  Telefone = Campo("NU_TELEFONE").AsString();
}

bool TEstabelecimento::Carregar(int tipo, int64_t inscricao) {
  CodigoErro.clear();
  // Both key values are spliced as numbers, so only digits reach the statement.
  return CarregarSQL(SelectCompleto("WHERE EMP.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) + " " +
                                    "AND   EMP.NU_INSCRICAO       = " + std::to_string(inscricao)));
}

std::string TEstabelecimento::InscricaoFormatada() const {
  const int64_t n = InscricaoNumero();
  // Both widths come from the numeric value, so an inscription text that is not a number gives all
  // zeros of that width.
  if (TipoInscricao == 1) return U::CompletarZeros(std::to_string(n), 14);
  if (TipoInscricao == 2) return U::CompletarZeros(std::to_string(n), 12);
  return "0";
}

int64_t TEstabelecimento::InscricaoNumero() const { return U::TextoParaInt64(Inscricao); }

TEndereco& TEstabelecimento::Endereco() {
  // Built with the same session as the establishment; CarregarCampos calls this, so after any load
  // the address exists.
  if (!endereco_) endereco_ = std::make_unique<TEndereco>(Sessao());
  return *endereco_;
}

bool TEstabelecimento::ValidarTipoInscricao() {
  CodigoErro.clear();
  // Any type other than 1 or 2 fails, including the 0 left by Inicializar.
  if (TipoInscricao != 1 && TipoInscricao != 2) CodigoErro = "0129";
  return CodigoErro.empty();
}

bool TEstabelecimento::ValidarInscricao() {
  CodigoErro.clear();
  // A type other than 1 or 2 passes this check with no code; ValidarTipoInscricao is the one that
  // rejects it.
  if (TipoInscricao == 1 && !U::ValidarCNPJ(InscricaoNumero()))
    CodigoErro = "0021";
  else if (TipoInscricao == 2 && !U::ValidarCEI(InscricaoNumero()))
    CodigoErro = "0018";
  return CodigoErro.empty();
}

bool TEstabelecimento::ValidarRazaoSocial(bool verificarEspacoDuplo) {
  CodigoErro.clear();
  // The leading-blank test runs before trimming, so " ACME" fails instead of being trimmed into a
  // valid name.
  if (RazaoSocial.empty() || RazaoSocial[0] == ' ') {
    CodigoErro = "0177";
    return false;
  }
  // The trimmed name is written back even when a later test fails; the character test uses an
  // upper-cased copy, so lower-case letters pass while accented letters and punctuation fail.
  RazaoSocial = texto::Aparar(RazaoSocial);
  const std::string t = texto::Maiusculas(RazaoSocial);
  bool valido = true;
  for (char c : t)
    if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) valido = false;
  // Example: "AAA LTDA" fails on the triple letter, while "AA1A" passes because the digit ends the
  // run; the double-blank test is skipped when the caller passes false.
  valido = valido && TEndereco::SemSequenciaTripla(t) && (!verificarEspacoDuplo || U::SemEspacoDuplo(t));
  if (!valido) CodigoErro = "0177";
  return valido;
}

bool TEstabelecimento::ValidarDDD() {
  CodigoErro.clear();
  // The code is read as a number and padded to four digits: "11" becomes "0011" with two zeros and
  // passes, while "100" becomes "0100" with three zeros and fails.
  DDD = texto::CompletarZeros(U::TextoParaInteiro(DDD), 4);
  int zeros = 0;
  for (char c : DDD) zeros += c == '0';
  if (!(U::SoDigitos(DDD) && DDD.size() > 1 && zeros < 3)) CodigoErro = "0024";
  return CodigoErro.empty();
}

bool TEstabelecimento::ValidarTelefone() {
  CodigoErro.clear();
  Telefone = texto::Aparar(Telefone);
  const std::string& t = Telefone;
  // At least seven characters, all digits.
  bool valido = U::SoDigitos(t) && t.size() >= 7;
  // A seven-digit number may not start with 0.
  if (valido && t.size() == 7 && t[0] == '0') valido = false;
  // From eight digits on, everything after the first two digits may not be all zeros, e.g.
  // "12000000" fails.
  if (valido && t.size() >= 8 && U::TextoParaInt64(t.substr(2)) == 0) valido = false;
  // Read as a 32-bit integer: a number beyond 2147483647 reads as 0 and fails.
  if (valido && std::to_string(U::TextoParaInteiro(t)).size() <= 6) valido = false;
  // Example: "00123456" passes the earlier tests but reads as 123456, six significant digits, so
  // it fails with 0128.
  if (!valido) CodigoErro = "0128";
  return valido;
}

bool TEstabelecimento::EmailValido(const std::string& email) {
  const std::string e = texto::Aparar(email);
  // A blank address is accepted, as the field is optional.
  if (e.empty()) return true;
  int arrobas = 0, pontos = 0;
  // Letters are compared upper-cased; the first disallowed character returns false at once.
  for (char c : texto::Maiusculas(e)) {
    if (c == '@')
      ++arrobas;
    else if (c == '.')
      ++pontos;
    else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  }
  return arrobas == 1 && pontos >= 1;
}

bool TEstabelecimento::ValidarEmail() {
  CodigoErro.clear();
  if (!EmailValido(Email)) CodigoErro = "0065";
  return CodigoErro.empty();
}

// The state goes out as quoted text, read from the address, which is created if absent.
std::string TEstabelecimento::SQLUF() { return U::SQLTexto(Endereco().UF); }

// Separators are dropped before the number is read, e.g. "01310-100" becomes 1310100.
std::string TEstabelecimento::SQLCEP() { return U::SQLInteiro(U::TextoParaInteiro(U::ApenasDigitos(Endereco().CEP))); }

std::string TEstabelecimento::SQLDDD() const { return U::SQLInteiro(U::TextoParaInteiro(DDD)); }

std::string TEstabelecimento::SQLTelefone() const { return U::SQLInteiro(U::TextoParaInteiro(Telefone)); }

}  // namespace tuvo
