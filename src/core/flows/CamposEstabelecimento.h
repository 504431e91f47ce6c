// The field texts of the responsible and company forms, as the user keyed them:
// what the forms and the command line hand to their flows, and what a flow
// hands back to be shown (a stored row in the forms' display conventions). The
// keys name the fields in flow answers and on the command line.
#pragma once

#include <string>

namespace tuvo {

class TEmpresa;
class TEstabelecimento;
class TResponsavel;

// The field keys.
namespace campo {
inline constexpr const char* Tipo = "type";
inline constexpr const char* Inscricao = "inscription";
inline constexpr const char* RazaoSocial = "name";
inline constexpr const char* Logradouro = "street";
inline constexpr const char* Bairro = "district";
inline constexpr const char* CEP = "cep";
inline constexpr const char* Cidade = "city";
inline constexpr const char* UF = "uf";
inline constexpr const char* DDD = "ddd";
inline constexpr const char* Telefone = "phone";
inline constexpr const char* Contato = "contact";
inline constexpr const char* Email = "email";
inline constexpr const char* CNAE = "cnae";
inline constexpr const char* FPAS = "fpas";
inline constexpr const char* Simples = "simples";
}  // namespace campo

struct TCamposEstabelecimento {
  std::string tipo;       // "1" CNPJ, "2" CEI (the list's position + 1); empty: none chosen
  std::string inscricao;  // digits; the mask's ".", "/", "-" and blanks are allowed
  std::string razaoSocial;
  std::string logradouro;
  std::string bairro;
  std::string cidade;
  std::string cep;
  std::string uf;
  std::string ddd;
  std::string telefone;
  std::string contato;  // the responsible form only
  std::string email;    // the responsible form only
  std::string cnae;     // the company form only
  std::string fpas;
  std::string simples;  // the option's code (the first character of the chosen entry)

  bool operator==(const TCamposEstabelecimento&) const = default;

  // The value of a field by its key (nullptr for an unknown key), so that the
  // command line sets fields by name.
  std::string* Campo(const std::string& chave);
  // The field's caption on the forms ("Razão Social"); empty for an unknown key.
  static std::string Rotulo(const std::string& chave);
  // Whether the field takes only letters without accents, digits and blanks
  // (the name and the address texts: "Nome inválido" / the address codes).
  static bool SemAcentos(const std::string& chave);
  // A text typed into such a field as its rule takes it: upper case, the
  // accented letters without their accent ("ç" -> "C", "ã" -> "A"), any other
  // character left out. Blanks, repeats and length are left to the rule.
  static std::string AjustarDigitacao(const std::string& texto);

  // The row the entity holds, shown as the forms show it: the inscription with
  // its type's zeros, a postal code above 0 as eight digits (else empty), the
  // CNAE code as seven digits.
  static TCamposEstabelecimento DoResponsavel(TResponsavel& responsavel);
  static TCamposEstabelecimento DaEmpresa(TEmpresa& empresa);

  // The fields into the entity. Texts are cut to their fields' lengths, as the
  // form's boxes cut a paste; a digit field with other characters than its
  // mask's becomes a text of no digits, so that its rule refuses it.
  void ParaResponsavel(TResponsavel& responsavel) const;
  void ParaEmpresa(TEmpresa& empresa) const;

  // The type as a number (0 when none or not 1/2) and the inscription as a
  // number (0 when it has no digits or other characters).
  int TipoNumero() const;
  int64_t InscricaoNumero() const;
  // The inscription with the zeros of its type (14 or 12 digits), as the number
  // exit writes it; a zero or unreadable number is kept as keyed.
  std::string InscricaoCompleta() const;

 private:
  void ParaEstabelecimento(TEstabelecimento& e) const;
  static TCamposEstabelecimento DoEstabelecimento(TEstabelecimento& e);
};

}  // namespace tuvo
