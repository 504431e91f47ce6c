/*
 * Converts between the forms' field texts and the establishment, responsible and company entities.
 * The Do/Da functions turn a stored row into display texts, padding numbers with zeros and leaving
 * absent ones empty. The Para functions go the other way, cutting texts to the entities' lengths
 * and passing digit fields through DigitosCampo. The responsible and the company each fill the
 * shared establishment part first and then their own fields. Campo and Rotulo serve the command
 * line's keys, and AjustarDigitacao prepares typed text for the accent-free fields.
 */
#include "flows/CamposEstabelecimento.h"

#include <map>

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/Responsavel.h"
#include "flows/RegrasFormulario.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// Lengths of the forms' boxes.
std::string Cortar(const std::string& texto, size_t n) { return texto::PrefixoUtf8(texto, n); }

}  // namespace

std::string* TCamposEstabelecimento::Campo(const std::string& chave) {
  // The table is built on every call; a member pointer per key lets one lookup hand back this
  // object's field, for reading or writing.
  const std::map<std::string, std::string TCamposEstabelecimento::*> campos = {
      {campo::Tipo, &TCamposEstabelecimento::tipo},
      {campo::Inscricao, &TCamposEstabelecimento::inscricao},
      {campo::RazaoSocial, &TCamposEstabelecimento::razaoSocial},
      {campo::Logradouro, &TCamposEstabelecimento::logradouro},
      {campo::Bairro, &TCamposEstabelecimento::bairro},
      {campo::CEP, &TCamposEstabelecimento::cep},
      {campo::Cidade, &TCamposEstabelecimento::cidade},
      {campo::UF, &TCamposEstabelecimento::uf},
      {campo::DDD, &TCamposEstabelecimento::ddd},
      {campo::Telefone, &TCamposEstabelecimento::telefone},
      {campo::Contato, &TCamposEstabelecimento::contato},
      {campo::Email, &TCamposEstabelecimento::email},
      {campo::CNAE, &TCamposEstabelecimento::cnae},
      {campo::FPAS, &TCamposEstabelecimento::fpas},
      {campo::Simples, &TCamposEstabelecimento::simples},
  };
  const auto i = campos.find(chave);
  return i == campos.end() ? nullptr : &(this->*(i->second));
}

int TCamposEstabelecimento::TipoNumero() const {
  const std::string t = texto::Aparar(tipo);
  // Only a first character of 1 or 2 after trimming counts: "2x" gives 2, " 3" and "" give 0.
  if (t.empty() || (t[0] != '1' && t[0] != '2')) return 0;
  return t[0] - '0';
}

int64_t TCamposEstabelecimento::InscricaoNumero() const {
  const std::string d = DigitosCampo(inscricao, 14);
  // The "X" answer of DigitosCampo, a field with characters outside its mask, counts as 0.
  return d == "X" ? 0 : U::TextoParaInt64(d);
}

std::string TCamposEstabelecimento::InscricaoCompleta() const {
  const int64_t n = InscricaoNumero();
  // A zero or unreadable inscription is returned untouched, so the user's own text is shown.
  if (n == 0) return inscricao;
  // Type 2 pads to 12 digits and anything else to 14, so 123 with type 1 becomes "00000000000123".
  return U::CompletarZeros(std::to_string(n), TipoNumero() == 2 ? 12 : 14);
}

std::string TCamposEstabelecimento::Rotulo(const std::string& chave) {
  static const std::pair<const char*, const char*> rotulos[] = {
      {campo::Tipo, "Tipo"},
      {campo::Inscricao, "Número"},
      {campo::RazaoSocial, "Razão Social"},
      {campo::Logradouro, "Logradouro"},
      {campo::Bairro, "Bairro"},
      {campo::CEP, "CEP"},
      {campo::Cidade, "Cidade"},
      {campo::UF, "UF"},
      {campo::DDD, "Telefone (DDD)"},
      {campo::Telefone, "Telefone"},
      {campo::Contato, "Contato"},
      {campo::Email, "E-mail"},
      {campo::CNAE, "CNAE"},
      {campo::FPAS, "FPAS"},
      {campo::Simples, "Simples"},
  };
  // A linear search over the fixed list; no match gives an empty caption.
  for (const auto& [c, r] : rotulos)
    if (chave == c) return r;
  return {};
}

bool TCamposEstabelecimento::SemAcentos(const std::string& chave) {
  // Only these four keys take the accent-free rule.
  return chave == campo::RazaoSocial || chave == campo::Logradouro || chave == campo::Bairro || chave == campo::Cidade;
}

std::string TCamposEstabelecimento::AjustarDigitacao(const std::string& texto) {
  // The Latin-1 letters U+00C0..U+00FF (second byte after 0xC3, upper and
  // lower case alike) without their accent; 0 where there is no letter.
  static const char kSemAcento[64] = {
      'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0-CF
      0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,    // D0-DF
      'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // E0-EF
      0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y',  // F0-FF
  };
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    // Blanks, digits and upper-case ASCII letters pass as they are.
    if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      r += static_cast<char>(c);
    } else if (c >= 'a' && c <= 'z') {
      // Lower-case ASCII letters are shifted to upper case.
      r += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < texto.size()) {
      // The byte after the 0xC3 lead is consumed whatever it is; a byte outside the continuation
      // range, or one with no letter in the table, drops the pair. A lead at the very end of the
      // text falls to the next branch and is dropped alone.
      const auto d = static_cast<unsigned char>(texto[++i]);
      if (d >= 0x80 && d <= 0xBF && kSemAcento[d - 0x80]) r += kSemAcento[d - 0x80];
    } else if (c >= 0xC0) {
      // Any other character: its continuation bytes go with it.
      while (i + 1 < texto.size() && (static_cast<unsigned char>(texto[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  // Any other ASCII character, and any stray byte from 0x80 to 0xBF, matches no branch and is left
  // out, so "a-b" becomes "AB".
  return r;
}

TCamposEstabelecimento TCamposEstabelecimento::DoEstabelecimento(TEstabelecimento& e) {
  TCamposEstabelecimento c;
  // A stored type other than 1 or 2 shows as no choice.
  c.tipo = e.TipoInscricao == 1 || e.TipoInscricao == 2 ? std::to_string(e.TipoInscricao) : std::string();
  c.inscricao = e.InscricaoFormatada();
  c.razaoSocial = e.RazaoSocial;
  TEndereco& end = e.Endereco();
  c.logradouro = end.Logradouro;
  c.bairro = end.Bairro;
  c.cidade = end.Localidade;
  // The code's digits are read as a number and padded to eight, so a stored "1310-100" shows as
  // "01310100"; 0 or no digits gives empty.
  const int64_t cep = U::TextoParaInt64(U::ApenasDigitos(end.CEP));
  c.cep = cep > 0 ? U::CompletarZeros(std::to_string(cep), 8) : std::string();
  c.uf = texto::Aparar(end.UF);
  // The area code in the four digits of the bank's layout ("0071", stored as
  // 71); none stays empty.
  const int64_t ddd = U::TextoParaInt64(U::ApenasDigitos(e.DDD));
  c.ddd = ddd > 0 ? U::CompletarZeros(std::to_string(ddd), 4) : std::string();
  // The telephone is shown as stored, without padding.
  c.telefone = e.Telefone;
  return c;
}

TCamposEstabelecimento TCamposEstabelecimento::DoResponsavel(TResponsavel& responsavel) {
  // The responsible is filled as an establishment first, then given the two fields only it holds.
  TCamposEstabelecimento c = DoEstabelecimento(responsavel);
  c.contato = responsavel.Contato;
  c.email = responsavel.Email;
  return c;
}

TCamposEstabelecimento TCamposEstabelecimento::DaEmpresa(TEmpresa& empresa) {
  TCamposEstabelecimento c = DoEstabelecimento(empresa);
  const int64_t cnae = U::TextoParaInt64(texto::Aparar(empresa.CNAE));
  // The code is trimmed and read as a number, then padded to seven; 0 or unreadable gives empty.
  c.cnae = cnae > 0 ? U::CompletarZeros(std::to_string(cnae), 7) : std::string();
  c.fpas = texto::Aparar(empresa.FPAS);
  // An option of 0 or below shows as no choice.
  c.simples = empresa.Simples > 0 ? std::to_string(empresa.Simples) : std::string();
  return c;
}

void TCamposEstabelecimento::ParaEstabelecimento(TEstabelecimento& e) const {
  e.TipoInscricao = TipoNumero();
  const std::string d = DigitosCampo(inscricao, 14);
  // The "X" answer is stored as "0".
  e.Inscricao = d == "X" ? "0" : d;
  e.RazaoSocial = Cortar(razaoSocial, 40);
  TEndereco& end = e.Endereco();
  end.Logradouro = Cortar(logradouro, 50);
  end.Bairro = Cortar(bairro, 20);
  end.Localidade = Cortar(cidade, 20);
  // Postal code, area code and telephone pass through DigitosCampo, so a field with characters
  // outside its mask reaches the entity as the text its rule refuses.
  end.CEP = DigitosCampo(cep, 8);
  // The state is trimmed before the cut, so " SP" keeps both letters.
  end.UF = Cortar(texto::Aparar(uf), 2);
  e.DDD = DigitosCampo(ddd, 4);
  e.Telefone = DigitosCampo(telefone, 8);
}

void TCamposEstabelecimento::ParaResponsavel(TResponsavel& responsavel) const {
  ParaEstabelecimento(responsavel);
  responsavel.Contato = Cortar(contato, 20);
  responsavel.Email = Cortar(email, 60);
}

void TCamposEstabelecimento::ParaEmpresa(TEmpresa& empresa) const {
  ParaEstabelecimento(empresa);
  empresa.CNAE = Cortar(cnae, 7);
  empresa.FPAS = Cortar(fpas, 3);
  const std::string s = texto::Aparar(simples);
  // Only a leading digit counts, so "5 - option" stores 5; empty or a letter stores 0.
  empresa.Simples = !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : 0;
}

}  // namespace tuvo
