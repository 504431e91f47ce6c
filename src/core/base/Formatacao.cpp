/*
 * Turns numbers, texts and dates into display text and back without using the process locale.
 * Numbers go through one digit-string pipeline: Decimal15 writes a double as its 15 significant
 * decimal digits, Arredondar rounds those digits half away from zero, and TextoFixo adds the sign
 * and separators. FormatarValor, ValorComPonto and Truncar all rest on that pipeline. Masks and
 * widths count UTF-8 characters through Caracteres, so a multibyte character fills one mask slot
 * or one column. Dates are read and written through the datas helpers.
 */
#include "base/Formatacao.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

#include "base/Texto.h"

namespace tuvo {

namespace {

// ------------------------------------------------------------------ text helpers

size_t TamanhoCaractere(unsigned char c) {
  // Length from the lead byte alone; a continuation byte or any other non-lead byte counts as 1,
  // so Caracteres always moves forward.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

std::vector<std::string> TFormatacao::Caracteres(std::string_view s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    // The min clips a sequence cut short at the end of the text, so the last piece holds only the
    // bytes that remain.
    size_t n = std::min(TamanhoCaractere(static_cast<unsigned char>(s[i])), s.size() - i);
    r.emplace_back(s.substr(i, n));
    i += n;
  }
  return r;
}

namespace {

std::string Juntar(const std::vector<std::string>& partes, size_t inicio, size_t fim) {
  std::string r;
  // Stops at the end of the parts as well, so a `fim` past the size is harmless.
  for (size_t i = inicio; i < fim && i < partes.size(); ++i) r += partes[i];
  return r;
}

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// Integer text with an optional sign, surrounding blanks allowed.
template <class T>
std::optional<T> LerInteiro(const std::string& texto) {
  std::string t = texto::Aparar(texto);
  // from_chars does not take a '+', so one is dropped here; a second one ("++5") or a lone "+" is
  // refused.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty() || t[0] == '+') return std::nullopt;
  T v{};
  auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole trimmed text must be consumed ("12abc" fails), and a value out of the type's range
  // fails too; the callers turn either failure into 0.
  if (ec != std::errc() || fim != t.data() + t.size()) return std::nullopt;
  return v;
}

// ------------------------------------------------------------- decimal digits

// A non-negative value as decimal digits: integer part (no leading zeros, at
// least "0") and fraction (no trailing zeros), plus its sign.
struct TDecimal {
  bool negativo = false;
  std::string inteiro = "0";
  std::string fracao;
};

// The value with 15 significant digits, as it reads when written as text. The
// character conversions do not depend on the process locale.
TDecimal Decimal15(double v) {
  TDecimal d;
  // Zero and non-finite values give the default: positive "0" with no fraction.
  if (!std::isfinite(v) || v == 0.0) return d;
  d.negativo = v < 0;
  char buf[64];
  // Scientific form with 14 decimals holds 15 significant digits, e.g. 1234.5 gives
  // "1.23450000000000e+03".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  // The mantissa without its point ("123450000000000"), read with the exponent as the digits of
  // mant times 10^(exp-14).
  std::string mant = s.substr(0, 1) + s.substr(2, e - 2);
  int exp = 0;
  // The exponent's '+' is skipped because from_chars does not accept it.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  if (exp >= 0) {
    // For example, exp 3 gives nInt 4: integer "1234" and fraction "50000000000", which is trimmed
    // to "5" below.
    const size_t nInt = static_cast<size_t>(exp) + 1;
    if (nInt >= mant.size()) {
      // An exponent of 15 or more has no fraction, so the integer part is padded with zeros (1e20
      // gives twenty-one digits).
      d.inteiro = mant + std::string(nInt - mant.size(), '0');
    } else {
      d.inteiro = mant.substr(0, nInt);
      d.fracao = mant.substr(nInt);
    }
  } else {
    d.inteiro = "0";
    // For example, 0.0125 has exp -2, so one zero goes before the mantissa and the fraction trims
    // to "0125".
    d.fracao = std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  }
  while (!d.fracao.empty() && d.fracao.back() == '0') d.fracao.pop_back();
  size_t p = d.inteiro.find_first_not_of('0');
  d.inteiro = p == std::string::npos ? "0" : d.inteiro.substr(p);
  return d;
}

// Rounds to exactly `casas` decimals, halves away from zero.
TDecimal Arredondar(TDecimal d, int casas) {
  // A negative `casas` counts as 0.
  const size_t n = static_cast<size_t>(std::max(casas, 0));
  if (d.fracao.size() <= n) {
    d.fracao.append(n - d.fracao.size(), '0');
  } else {
    // Only the first dropped digit decides. Because the digits are already at 15 significant
    // places, 2.345 reads as "2.345" and rounds to 2.35 even though its binary value lies slightly
    // below it.
    const bool sobe = d.fracao[n] >= '5';
    d.fracao.resize(n);
    if (sobe) {
      // The carry runs over the integer and fraction digits joined. For example, 9.995 with 2
      // places gives "999", which becomes "000" and then "1000", split as "10" and "00".
      std::string todos = d.inteiro + d.fracao;
      int i = static_cast<int>(todos.size()) - 1;
      for (; i >= 0; --i) {
        if (todos[static_cast<size_t>(i)] == '9') {
          todos[static_cast<size_t>(i)] = '0';
        } else {
          ++todos[static_cast<size_t>(i)];
          break;
        }
      }
      if (i < 0) todos.insert(0, 1, '1');
      d.inteiro = todos.substr(0, todos.size() - n);
      d.fracao = todos.substr(todos.size() - n);
    }
  }
  // A value that rounds to zero, such as -0.004 at 2 places, loses its minus sign.
  const bool zero =
      d.inteiro.find_first_not_of('0') == std::string::npos && d.fracao.find_first_not_of('0') == std::string::npos;
  if (zero) d.negativo = false;
  return d;
}

std::string TextoFixo(double v, int casas, char decimal, char milhar) {
  TDecimal d = Arredondar(Decimal15(v), casas);
  std::string inteiro = d.inteiro;
  if (milhar) {
    // Inserting from the right leaves the positions to the left unchanged. For example, "1234567"
    // gets a separator at 4 and then at 1: "1.234.567".
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<size_t>(i), 1, milhar);
  }
  std::string r = d.negativo ? "-" : "";
  r += inteiro;
  // With no decimals there is no decimal separator; a `milhar` of 0 means no thousands separator.
  if (casas > 0) {
    r += decimal;
    r += d.fracao;
  }
  return r;
}

const char* const kMascaraCNPJ = "00.000.000/0000-00";
const char* const kMascaraPIS = "000.00000.00-0";
const char* const kMascaraCEP = "00.000-000";

}  // namespace

double TFormatacao::TextoParaNumero(const std::string& texto) {
  std::string t;
  // Every "." is taken as a thousands separator, so "1.234,56" reads as 1234.56 and "1.5" reads as
  // 15.
  for (char c : texto::Aparar(texto)) {
    if (c == '.') continue;
    t += c == ',' ? '.' : c;
  }
  if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return 0.0;
  const char* inicio = t.data();
  // A leading '+' is skipped because from_chars does not accept it.
  if (*inicio == '+') ++inicio;
  double v = 0.0;
  auto [fim, ec] = std::from_chars(inicio, t.data() + t.size(), v);
  // The text must be consumed whole and the result must be finite; otherwise the answer is 0.
  if (ec != std::errc() || fim != t.data() + t.size() || !std::isfinite(v)) return 0.0;
  return v;
}

// Bad text and the text "0" both give 0.
int32_t TFormatacao::TextoParaInteiro(const std::string& texto) { return LerInteiro<int32_t>(texto).value_or(0); }

int64_t TFormatacao::TextoParaInt64(const std::string& texto) { return LerInteiro<int64_t>(texto).value_or(0); }

std::string TFormatacao::Int64PositivoOuVazio(const std::string& texto) {
  // A positive value returns the original text, untrimmed, not its digits.
  return TextoParaInt64(texto) > 0 ? texto : std::string();
}

std::string TFormatacao::Int64OuTexto(const std::string& alternativa, int64_t valor) {
  return valor > 0 ? std::to_string(valor) : alternativa;
}

std::string TFormatacao::NormalizarData(const std::string& texto, OrdemData ordem) {
  std::string d = ApenasDigitos(texto);
  // Without exactly eight digits, the digits come back with no slashes.
  if (d.size() != 8) return d;
  if (ordem == OrdemData::AnoMesDia) return d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 4);
}

TDataHora TFormatacao::TextoParaData(const std::string& texto, OrdemData ordem) {
  std::string d = ApenasDigitos(texto);
  // Digits in yyyymmdd order are turned into ddmmyyyy first, so the checks below use one order.
  if (ordem == OrdemData::AnoMesDia && d.size() == 8) d = d.substr(6, 2) + d.substr(4, 2) + d.substr(0, 4);
  // No digits at all also lands here, because find_first_not_of on an empty text gives npos.
  if (d.find_first_not_of('0') == std::string::npos) return DataNula;
  if (d.size() < 8) return DataInvalida;
  auto data = datas::LerDDMMAAAA(NormalizarData(d, OrdemData::DiaMesAno));
  return data ? *data : DataInvalida;
}

std::string TFormatacao::DataParaTexto(TDataHora data) {
  // DataNula is tested first so that it prints as zeros rather than being formatted as a date.
  if (data == DataNula) return "00/00/0000";
  if (SituacaoData(data) != SituacaoDataValor::Valida) return {};
  return datas::Formatar("dd/mm/yyyy", data);
}

std::string TFormatacao::FormatarDataOuVazio(const std::string& formato, bool vazio, TDataHora data) {
  // Any value not above 0 counts as no date.
  if (data > 0) return datas::Formatar(formato, data);
  return vazio ? std::string() : std::string("00000000");
}

int TFormatacao::MesesEntre(TDataHora a, TDataHora b) {
  namespace ch = std::chrono;
  const TDataCivil x = datas::DecodificarData(a);
  const TDataCivil y = datas::DecodificarData(b);
  // Year and month difference through chrono; days are ignored, so November of one year to March
  // of the next is 4.
  return static_cast<int>((ch::year{x.ano} / x.mes - ch::year{y.ano} / y.mes).count());
}

double TFormatacao::Truncar(int casas, double valor) {
  const double escala = std::pow(10.0, casas);
  // For example, with 2 places 0.29 * 100 is 28.999999999999996, which reads as "29.0000000000000"
  // at 15 digits. Its integer part 29 gives back 0.29.
  const TDecimal d = Decimal15(valor * escala);
  double inteiro = 0.0;
  std::from_chars(d.inteiro.data(), d.inteiro.data() + d.inteiro.size(), inteiro);
  // The integer part is taken on the magnitude, so the value goes toward zero: -1.239 with 2
  // places gives -1.23.
  if (d.negativo) inteiro = -inteiro;
  return inteiro / escala + 0.0;  // + 0.0 turns -0 into 0
}

bool TFormatacao::SoDigitos(const std::string& texto) { return std::all_of(texto.begin(), texto.end(), EhDigito); }

bool TFormatacao::EstaVazio(const std::string& texto) { return texto::Aparar(texto).empty(); }

SituacaoDataValor TFormatacao::SituacaoData(TDataHora data) {
  if (!std::isfinite(data)) return SituacaoDataValor::Invalida;
  if (data == DataNula) return SituacaoDataValor::Valida;
  if (data == DataInvalida) return SituacaoDataValor::Invalida;
  // Far outside the calendar (before year 1 or after 9999).
  if (data < -693594.0) return SituacaoDataValor::ForaDoIntervalo;
  if (data >= 2958466.0) return SituacaoDataValor::Invalida;
  const TDataCivil c = datas::DecodificarData(data);
  if (c.ano < 1900 || (c.ano == 1900 && c.mes == 1 && c.dia == 1)) return SituacaoDataValor::ForaDoIntervalo;
  // A value is valid only if its own "dd/mm/yyyy" text reads back as a date.
  if (!datas::LerDDMMAAAA(datas::Formatar("dd/mm/yyyy", data))) return SituacaoDataValor::Invalida;
  return SituacaoDataValor::Valida;
}

std::string TFormatacao::FormatarCNPJ(const std::string& texto) {
  // CompletarZeros does not cut, so for more than 14 digits only the first 14 fill the mask.
  return AplicarMascara(CompletarZeros(ApenasDigitos(texto), 14), TipoMascara::Cnpj);
}

std::string TFormatacao::FormatarPIS(const std::string& texto) {
  if (EstaVazio(texto)) return {};
  return AplicarMascara(CompletarZeros(ApenasDigitos(texto), 11), TipoMascara::Pis);
}

std::string TFormatacao::FormatarCEP(const std::string& texto) {
  const std::string t = texto::Aparar(texto);
  // A blank text, one longer than 8 characters, or one with non-digits comes back trimmed and
  // without a mask.
  if (t.empty() || !SoDigitos(t) || t.size() > 8) return t;
  return AplicarMascara(CompletarZeros(t, 8), TipoMascara::Cep);
}

std::string TFormatacao::AplicarMascara(const std::string& texto, TipoMascara tipo) {
  const char* mascara = tipo == TipoMascara::Cnpj ? kMascaraCNPJ : tipo == TipoMascara::Pis ? kMascaraPIS : kMascaraCEP;
  const auto c = Caracteres(texto);
  std::string r;
  size_t i = 0;
  // The loop stops when the text runs out, so mask literals after the last character are not
  // written: "12345" as a CEP gives "12.345".
  for (const char* m = mascara; *m && i < c.size(); ++m) {
    if (*m == '0')
      r += c[i++];
    else
      r += *m;
  }
  return r;
}

std::string TFormatacao::FormatarInscricao(int tipo, int64_t numero) {
  // Any type other than 1 gets plain 12-digit zero-filling.
  return tipo == 1 ? FormatarCNPJ(std::to_string(numero)) : Formatar12(numero);
}

std::string TFormatacao::FormatarValor(double valor) { return TextoFixo(valor, 2, ',', '.'); }

std::string TFormatacao::Formatar12(int64_t valor) { return texto::CompletarZeros(valor, 12); }

std::string TFormatacao::ApenasDigitos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (EhDigito(c)) r += c;
  return r;
}

std::string TFormatacao::SemPontos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c != '.') r += c;
  return r;
}

std::string TFormatacao::CompletarZeros(const std::string& texto, int n) { return texto::CompletarZeros(texto, n); }

std::string TFormatacao::Ajustar(const std::string& texto, char caractere, int n, bool esquerda) {
  // A negative width gives an empty text.
  const size_t largura = static_cast<size_t>(std::max(n, 0));
  const auto c = Caracteres(texto);
  if (c.size() >= largura) return Juntar(c, 0, largura);
  const std::string enchimento(largura - c.size(), caractere);
  // Padding counts characters: "ação" (6 bytes, 4 characters) padded to 6 gets two fill
  // characters.
  return esquerda ? enchimento + texto : texto + enchimento;
}

std::string TFormatacao::AjustarEspacos(const std::string& texto, int n, bool esquerda) {
  return Ajustar(texto, ' ', n, esquerda);
}

std::string TFormatacao::SubstituirVarios(const std::string& texto, const std::string& alvo,
                                          const std::vector<std::string>& itens, bool todos) {
  std::string r = texto;
  for (const auto& item : itens) {
    if (todos) {
      r = texto::Substituir(std::move(r), item, alvo);
    } else if (!alvo.empty()) {
      const size_t pos = r.find(alvo);
      if (pos != std::string::npos) r.replace(pos, alvo.size(), item);
    }
  }
  return r;
}

std::string TFormatacao::PrimeiroCaractere(const std::string& texto) {
  if (texto.empty()) return " ";
  // Only the bytes the text holds are taken, so a sequence cut short is returned as far as it
  // goes.
  return texto.substr(0, std::min(TamanhoCaractere(static_cast<unsigned char>(texto[0])), texto.size()));
}

std::string TFormatacao::ValorComPonto(double valor) { return TextoFixo(valor, 2, '.', 0); }

}  // namespace tuvo
