/*
 * Parses the command line's employer and link keys and the masked numbers inside them. Campos
 * splits a key at commas into trimmed fields. SemMascara and Numero strip the mask and insist on
 * digits, and Digitos and NumeroPositivo cap the digit count and refuse zero. A wrong field count
 * comes back as nullopt with erro set; every bad value throws EChaveInexistente (NaoNumero or De)
 * instead.
 */
#include "Argumentos.h"

#include <vector>

#include "base/Datas.h"
#include "base/Texto.h"

namespace tuvo::cli {

namespace {

// Splits at every comma and trims each field, so empty fields survive: "" gives one empty field,
// "1,,5" gives three, and a trailing comma adds an empty last one.
std::vector<std::string> Campos(const std::string& texto) {
  std::vector<std::string> campos;
  std::string atual;
  for (char c : texto) {
    if (c == ',') {
      campos.push_back(texto::Aparar(atual));
      atual.clear();
    } else {
      atual += c;
    }
  }
  campos.push_back(texto::Aparar(atual));
  return campos;
}

// A whole number of at most `maximo` significant digits (leading zeros are
// free) and nothing else.
std::optional<int64_t> Digitos(const std::string& campo, size_t maximo) {
  if (campo.empty()) return std::nullopt;
  int64_t n = 0;
  size_t significativos = 0;
  for (char c : campo) {
    if (c < '0' || c > '9') return std::nullopt;
    // Leading zeros neither count nor change n, so "00123" with maximo 3 gives 123, "1234" fails,
    // and "000" gives 0 for the caller to refuse.
    if (significativos == 0 && c == '0') continue;
    // Capping the count also keeps n well inside int64_t for the maxima used here, the largest
    // being 14.
    if (++significativos > maximo) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A masked number of at most `maximo` significant digits, greater than 0:
// NaoNumero when it holds something else, De when no record can have it.
int64_t NumeroPositivo(const std::string& oque, const std::string& campo, size_t maximo) {
  const auto n = Digitos(Numero(oque, campo), maximo);
  if (!n || *n == 0) throw EChaveInexistente::De(oque, campo);
  return *n;
}

TChaveEmpresa LerEmpresaCampos(const std::string& tipoTexto, const std::string& inscricaoTexto) {
  const auto tipo = Digitos(tipoTexto, 1);
  // The type goes through Digitos without unmasking, so "01" reads as 1 but "1." is refused.
  if (!tipo || (*tipo != 1 && *tipo != 2)) throw EChaveInexistente::De("tipo de inscrição", tipoTexto);
  // The digit cap depends on the type just read: 14 for type 1, 12 for type 2.
  return {static_cast<int>(*tipo), NumeroPositivo("inscrição", inscricaoTexto, *tipo == 1 ? 14 : 12)};
}

std::string Mostrado(const std::string& valor) {
  constexpr size_t kMostrado = 40;
  // Length and cut are counted in UTF-8 characters; a value longer than 40 becomes its first 40
  // followed by "...".
  return texto::ComprimentoUtf8(valor) > kMostrado ? texto::PrefixoUtf8(valor, kMostrado) + "..." : valor;
}

}  // namespace

EChaveInexistente EChaveInexistente::De(const std::string& oque, const std::string& valor) {
  return EChaveInexistente("Nenhum registro encontrado: " + oque + " \"" + Mostrado(valor) + "\"");
}

EChaveInexistente EChaveInexistente::NaoNumero(const std::string& oque, const std::string& valor) {
  std::string nome = oque;
  // Capitalizes only an ASCII lowercase first letter: "inscrição" becomes "Inscrição", while "PIS"
  // stays as it is.
  if (!nome.empty() && nome[0] >= 'a' && nome[0] <= 'z') nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
  return EChaveInexistente(nome + " \"" + Mostrado(valor) + "\" não é um número");
}

std::string SemMascara(const std::string& texto) {
  const std::string aparado = texto::Aparar(texto);
  // A separator only between digits: "-5" is no number, nor "5.".
  auto digito = [](char c) { return c >= '0' && c <= '9'; };
  // Checking both ends first sends "-5", "5." and blank input back trimmed but otherwise
  // unchanged, and Numero then refuses them.
  if (aparado.empty() || !digito(aparado.front()) || !digito(aparado.back())) return aparado;
  std::string digitos;
  // Any character other than a digit or the four separators returns the whole trimmed text, never
  // a half-stripped one.
  for (char c : aparado) {
    if (c >= '0' && c <= '9')
      digitos += c;
    else if (c != '.' && c != '/' && c != '-' && c != ' ')
      return aparado;
  }
  return digitos;
}

std::string Numero(const std::string& oque, const std::string& texto) {
  const std::string n = SemMascara(texto);
  // Empty covers blank input, and a non-digit left over means SemMascara kept the text as typed;
  // the message quotes the original text.
  if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
    throw EChaveInexistente::NaoNumero(oque, texto);
  return n;
}

std::optional<TChaveEmpresa> LerEmpresa(const std::string& texto, std::string& erro) {
  const auto campos = Campos(texto);
  // Only the field count fills erro here; bad field values throw from LerEmpresaCampos.
  if (campos.size() != 2) {
    erro = "empresa \"" + texto + "\": use " + SintaxeEmpresa;
    return std::nullopt;
  }
  return LerEmpresaCampos(campos[0], campos[1]);
}

std::optional<TChaveVinculo> LerVinculo(const std::string& texto, std::string& erro) {
  const auto campos = Campos(texto);
  if (campos.size() != 5) {
    erro = "vínculo \"" + texto + "\": use " + SintaxeVinculo;
    return std::nullopt;
  }
  const TChaveEmpresa empresa = LerEmpresaCampos(campos[0], campos[1]);
  const int64_t pis = NumeroPositivo("PIS", campos[2], 11);
  const auto categoria = Digitos(campos[3], 2);
  if (!categoria || *categoria == 0) throw EChaveInexistente::De("categoria", campos[3]);
  TDataHora admissao = DataNula;  // none: the link has no admission date
  const std::string& data = campos[4];
  // An empty fifth field keeps DataNula.
  if (!data.empty()) {
    std::optional<TDataHora> lida;
    // With a slash the DD/MM/YYYY reader decides; otherwise exactly eight digits are split as day,
    // month, year, so "15032010" gives year 2010, month 3, day 15. The size check is needed
    // because Digitos alone accepts extra leading zeros.
    if (data.find('/') != std::string::npos)
      lida = datas::LerDDMMAAAA(data);
    else if (Digitos(data, 8) && data.size() == 8)
      lida = datas::TentarCodificarData(std::stoi(data.substr(4, 4)), std::stoi(data.substr(2, 2)),
                                        std::stoi(data.substr(0, 2)));
    // Any other form leaves lida empty and is refused the same way as an impossible date, as is a
    // decoded value not above 0.
    if (!lida || !(*lida > 0)) throw EChaveInexistente::De("data de admissão", data);
    admissao = *lida;
  }
  return TChaveVinculo(empresa.TipoInscricao, empresa.Inscricao, pis, static_cast<int>(*categoria), admissao);
}

// Capped at 14 digits whatever the type, since no type comes with it.
int64_t LerInscricao(const std::string& texto) { return NumeroPositivo("inscrição", texto, 14); }

}  // namespace tuvo::cli
