// Fuzz target: arbitrary bytes as a payroll file through the file base. The
// lines are split, each line's record type read, its key record filled as the
// structure pass does, and every field of the payroll layout cut, converted
// and checked. Besides crashes and sanitizer reports, the invariants of the
// reader are checked: a failure aborts, which libFuzzer reports.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Texto.h"
#include "domain/RegRegistro.h"
#include "files/Arquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

using namespace tuvo;
using A = TArquivo;
using U = TUtilitarios;

namespace {

// Picks the checks ExaminarCampo adds for a field beyond the common ones; Digitos adds none.
enum class Tipo { Texto, Maiusculo, Inteiro, Numero, Valor, Decimal, Data, Digitos, Brancos, Zeros, Noves };

// One field of a 360-column line: inicio is the 1-based column, as the record type read at column
// 1 with width 2 shows, and tamanho is the width; e.g. the trailer's 51 + 255 + 51 columns from 3
// end at 359, then column 360.
struct TCampoLeiaute {
  int inicio;
  int tamanho;
  Tipo tipo;
};

// The payroll layout: header, employer, worker, complement, trailer.
const std::vector<TCampoLeiaute> kCabecalho = {
    {3, 51, Tipo::Brancos},  {54, 1, Tipo::Inteiro}, {55, 1, Tipo::Inteiro}, {56, 14, Tipo::Numero},
    {70, 30, Tipo::Texto},   {100, 20, Tipo::Texto}, {120, 50, Tipo::Texto}, {170, 20, Tipo::Texto},
    {190, 8, Tipo::Digitos}, {198, 20, Tipo::Texto}, {218, 2, Tipo::Texto},  {220, 12, Tipo::Digitos},
    {224, 8, Tipo::Inteiro}, {232, 60, Tipo::Texto}, {292, 8, Tipo::Data},   {300, 60, Tipo::Brancos},
    {360, 1, Tipo::Texto},
};
const std::vector<TCampoLeiaute> kEmpresa = {
    {3, 1, Tipo::Inteiro},   {4, 14, Tipo::Numero},     {18, 36, Tipo::Zeros},   {54, 40, Tipo::Texto},
    {94, 50, Tipo::Texto},   {144, 20, Tipo::Texto},    {164, 8, Tipo::Digitos}, {172, 20, Tipo::Texto},
    {192, 2, Tipo::Texto},   {194, 12, Tipo::Digitos},  {206, 7, Tipo::Inteiro}, {213, 1, Tipo::Inteiro},
    {214, 3, Tipo::Inteiro}, {217, 143, Tipo::Brancos}, {360, 1, Tipo::Texto},
};
const std::vector<TCampoLeiaute> kTrabalhador = {
    {3, 1, Tipo::Inteiro},     {4, 14, Tipo::Numero},     {18, 1, Tipo::Inteiro},    {19, 14, Tipo::Numero},
    {33, 11, Tipo::Numero},    {44, 8, Tipo::Data},       {52, 2, Tipo::Inteiro},    {54, 70, Tipo::Texto},
    {124, 7, Tipo::Inteiro},   {131, 5, Tipo::Inteiro},   {136, 1, Tipo::Inteiro},   {137, 2, Tipo::Inteiro},
    {139, 8, Tipo::Data},      {147, 2, Tipo::Inteiro},   {149, 6, Tipo::Maiusculo}, {155, 8, Tipo::Data},
    {163, 2, Tipo::Maiusculo}, {165, 8, Tipo::Data},      {173, 3, Tipo::Texto},     {176, 1, Tipo::Inteiro},
    {177, 8, Tipo::Data},      {185, 1, Tipo::Maiusculo}, {186, 8, Tipo::Data},      {194, 15, Tipo::Valor},
    {209, 15, Tipo::Valor},    {224, 15, Tipo::Valor},    {239, 15, Tipo::Valor},    {254, 1, Tipo::Maiusculo},
    {255, 5, Tipo::Decimal},   {260, 15, Tipo::Valor},    {275, 11, Tipo::Numero},   {286, 3, Tipo::Inteiro},
    {289, 4, Tipo::Inteiro},   {293, 13, Tipo::Numero},   {306, 15, Tipo::Valor},    {321, 39, Tipo::Brancos},
    {360, 1, Tipo::Texto},
};
// Builds the complement layout: 7 fixed fields, then 14 groups of 21 columns, then blanks and the
// last column.
std::vector<TCampoLeiaute> Complemento() {
  std::vector<TCampoLeiaute> c = {{3, 1, Tipo::Inteiro}, {4, 14, Tipo::Numero},  {18, 1, Tipo::Inteiro},
                                  {19, 14, Tipo::Zeros}, {33, 11, Tipo::Numero}, {44, 8, Tipo::Data},
                                  {52, 2, Tipo::Inteiro}};
  // Group i starts at 54 + 21i. Its first 6 columns are read as an integer and its first 4 as
  // text, both from the same start. Its value takes columns 60 + 21i to 74 + 21i. For i = 13 the
  // value ends at 347, so the blanks run from 348 to 359.
  for (int i = 0; i < 14; ++i) {
    c.push_back({54 + 21 * i, 6, Tipo::Inteiro});
    c.push_back({54 + 21 * i, 4, Tipo::Texto});
    c.push_back({60 + 21 * i, 15, Tipo::Valor});
  }
  c.push_back({348, 12, Tipo::Brancos});
  c.push_back({360, 1, Tipo::Texto});
  return c;
}
// Built once, when the target is loaded, not on each input.
const std::vector<TCampoLeiaute> kComplemento = Complemento();
const std::vector<TCampoLeiaute> kTrailer = {
    {3, 51, Tipo::Noves}, {54, 255, Tipo::Brancos}, {309, 51, Tipo::Brancos}, {360, 1, Tipo::Texto}};

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

// Judges the raw bytes, not the converted text; an empty slice counts as all digits, as
// VerificarDigitos on an empty field must then agree.
bool SoDigitosAscii(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Compares the raw slice (Trecho) with the converted field (Campo) and with each typed reader for
// one field of one line.
void ExaminarCampo(const std::string& linha, const TCampoLeiaute& c) {
  // A short or cut line can give fewer bytes than the width, never more.
  const std::string_view trecho = A::Trecho(linha, c.inicio, c.tamanho);
  Exigir(trecho.size() <= static_cast<size_t>(c.tamanho));
  const std::string campo = A::Campo(linha, c.inicio, c.tamanho);
  Exigir(texto::Utf8Valido(campo));
  // The converted text must hold one character per raw byte; e.g. a 3-byte slice must give 3
  // characters whatever their encoding.
  Exigir(texto::ComprimentoUtf8(campo) == trecho.size());
  // Writing the field back at its width must fill that width exactly, even when the slice was
  // short.
  Exigir(A::LarguraLinha(A::EscreverTexto(campo, c.tamanho)) == static_cast<size_t>(c.tamanho));

  Exigir(A::VerificarDigitos(campo) == SoDigitosAscii(trecho));
  // Any digit refusal must leave the format error "0011" for the caller to report.
  Exigir(A::VerificarDigitos(campo) || A::UltimoErroFormato().codigo == "0011");

  switch (c.tipo) {
    case Tipo::Texto:
      Exigir(texto::Utf8Valido(A::CampoTexto(linha, c.inicio, c.tamanho)));
      break;
    case Tipo::Maiusculo:
      Exigir(texto::Utf8Valido(A::CampoMaiusculo(linha, c.inicio, c.tamanho)));
      break;
    case Tipo::Inteiro:
      (void)A::CampoInteiro(linha, c.inicio, c.tamanho);
      break;
    case Tipo::Numero:
      (void)A::CampoNumero(linha, c.inicio, c.tamanho);
      break;
    case Tipo::Valor: {
      // However malformed the slice, a value must come out finite and non-negative.
      const double v = A::CampoValor(linha, c.inicio, c.tamanho);
      Exigir(std::isfinite(v) && v >= 0);
      // Only a complete 15-digit slice must round-trip through EscreverValor; shorter or mixed
      // slices are only checked for the range.
      if (trecho.size() == 15 && SoDigitosAscii(trecho)) Exigir(A::EscreverValor(v) == trecho);
      break;
    }
    case Tipo::Decimal:
      Exigir(std::isfinite(A::CampoDecimal(linha, c.inicio, c.tamanho)));
      break;
    case Tipo::Data: {
      // The date reader must always give a finite number, even for garbage.
      const TDataHora d = A::CampoData(linha, c.inicio, c.tamanho);
      Exigir(std::isfinite(d));
      const bool passa = A::VerificarData(campo);
      // A refused date must leave the format error "0212".
      Exigir(passa || A::UltimoErroFormato().codigo == "0212");
      // A full date field that passes the check converts to that date.
      if (passa && trecho.size() == 8 && SoDigitosAscii(trecho) && trecho != "00000000") {
        Exigir(d != DataInvalida && d != DataNula);
        // The write-back may differ only when the date converts to zero or below.
        Exigir(A::EscreverData(d) == trecho || d <= 0);
      }
      break;
    }
    case Tipo::Digitos:
      break;
    case Tipo::Brancos:
      // The blank check must agree with the general emptiness test on the converted text.
      Exigir(A::VerificarBrancos(campo) == U::EstaVazio(campo));
      break;
    case Tipo::Zeros:
      // Passing the zero check needs the whole width present as '0'; a short slice of zeros must
      // fail.
      Exigir(!A::VerificarZeros(campo, c.tamanho) || trecho == std::string(static_cast<size_t>(c.tamanho), '0'));
      break;
    case Tipo::Noves:
      Exigir(!A::VerificarNoves(campo, c.tamanho) || trecho == std::string(static_cast<size_t>(c.tamanho), '9'));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
  // Content is split once here and compared below with the stream reader and with LF counting.
  const std::vector<std::string> linhas = A::DividirLinhas(conteudo);

  // Line splitting: one line per LF, plus a last line without one.
  size_t lf = 0;
  for (char c : conteudo) lf += c == '\n';
  // For example "a\nb" has 1 LF and no final LF, so 2 lines; "a\n" gives 1 line; empty input gives
  // none.
  Exigir(linhas.size() == lf + (!conteudo.empty() && conteudo.back() != '\n' ? 1 : 0));
  size_t bytes = 0;
  for (const auto& l : linhas) {
    Exigir(l.find('\n') == std::string::npos);
    bytes += l.size();
  }
  // Lines hold no LF, so their bytes can't exceed the input's.
  Exigir(bytes <= conteudo.size());

  // The stream reader sees the same lines.
  static TIbxUtils semBanco;
  TArquivo arquivo(semBanco);
  std::istringstream fluxo{std::string(conteudo)};
  arquivo.CarregarLinhas(fluxo);
  // Loading from a stream must give the very lines DividirLinhas gave.
  Exigir(arquivo.Linhas() == linhas);

  // Key records as the structure pass fills them, and every field by type.
  TArrRegRegistro registros(linhas.size());
  // Carries the last employer name (type 10) into the worker and complement records after it;
  // empty before the first employer.
  std::string nomeEmpresa;
  // Last type 40 record; complements 43 to 45 copy its worker name, birth date and movement, which
  // stay empty if none came before.
  TRegRegistro ultimoTrabalhador;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    TRegRegistro& r = registros[i];
    const int tipo = A::TipoRegistro(l, -1);
    Exigir(tipo >= -1 && tipo <= 99);
    // The default must come back only when no type can be read; otherwise the same type must be
    // returned whatever the default.
    Exigir(A::TipoRegistro(l, 0) == (tipo == -1 ? 0 : tipo));
    const std::vector<TCampoLeiaute>* leiaute = nullptr;
    // Only types 0, 10, 40, 43, 44, 45 and 90 get a layout; any other line still has its key
    // record checked, empty.
    switch (tipo) {
      case 0:
        r[RegTipoRegistro] = A::Campo(l, 1, 2);
        r[RegTipoInscricao] = A::Campo(l, 55, 1);
        r[RegInscricao] = A::Campo(l, 56, 14);
        r[RegNome] = A::Campo(l, 70, 30);
        leiaute = &kCabecalho;
        break;
      case 10:
        r[RegTipoRegistro] = A::Campo(l, 1, 2);
        r[RegTipoInscricao] = A::Campo(l, 3, 1);
        r[RegInscricao] = A::Campo(l, 4, 14);
        r[RegNome] = nomeEmpresa = A::Campo(l, 54, 40);
        leiaute = &kEmpresa;
        break;
      case 40:
      case 43:
      case 44:
      case 45:
        r[RegTipoRegistro] = A::Campo(l, 1, 2);
        r[RegTipoInscricao] = A::Campo(l, 3, 1);
        r[RegInscricao] = A::Campo(l, 4, 14);
        r[RegNome] = nomeEmpresa;
        r[RegPis] = A::Campo(l, 33, 11);
        r[RegCategoria] = A::Campo(l, 52, 2);
        r[RegDataAdmissao] = A::Campo(l, 44, 8);
        if (tipo == 40) {
          r[RegNomeTrabalhador] = A::Campo(l, 54, 70);
          r[RegDataNascimento] = A::Campo(l, 139, 8);
          r[RegMovimentacao] = A::Campo(l, 163, 2);
          ultimoTrabalhador = r;
          leiaute = &kTrabalhador;
        } else {
          r[RegNomeTrabalhador] = ultimoTrabalhador[RegNomeTrabalhador];
          r[RegDataNascimento] = ultimoTrabalhador[RegDataNascimento];
          r[RegMovimentacao] = ultimoTrabalhador[RegMovimentacao];
          leiaute = &kComplemento;
        }
        break;
      case 90:
        leiaute = &kTrailer;
        break;
      default:
        break;
    }
    // Key values, filled or not, must be valid UTF-8, since later passes store them as text.
    for (const auto& v : r.valores) Exigir(texto::Utf8Valido(v));
    if (leiaute)
      for (const auto& c : *leiaute) ExaminarCampo(l, c);
  }
  return 0;
}
