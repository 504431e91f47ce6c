// Turning texts, numbers and dates into what screens, listings and files show,
// and reading typed or stored texts back: masks (CNPJ, PIS, CEP), amounts,
// dates, zero-filled keys. Pure routines: no database, no user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Datas.h"

namespace tuvo {

// Order of the digits of a date text: "ddmmyyyy" or "yyyymmdd".
enum class OrdemData : int { DiaMesAno = 0, AnoMesDia = 1 };

// Masks of AplicarMascara: CNPJ "00.000.000/0000-00", PIS "000.00000.00-0".
enum class TipoMascara { Cnpj, Pis, Cep };

// Answer of SituacaoData.
enum class SituacaoDataValor : int { Valida = 0, Invalida = 1, ForaDoIntervalo = 2 };

class TFormatacao {
 public:
  // ------------------------------------------------------------- conversions
  // Conversions never raise: they answer 0, empty, DataNula or DataInvalida.

  // Removes every "." and reads "," as the decimal separator; 0 when not a number.
  static double TextoParaNumero(const std::string& texto);
  static int32_t TextoParaInteiro(const std::string& texto);
  static int64_t TextoParaInt64(const std::string& texto);
  // The text when it reads as a positive 64-bit integer, else empty.
  static std::string Int64PositivoOuVazio(const std::string& texto);
  // The value's digits when it is positive, else the alternative text.
  static std::string Int64OuTexto(const std::string& alternativa, int64_t valor);
  // Keeps the digits; eight of them become "dd/mm/yyyy" read in the given order.
  static std::string NormalizarData(const std::string& texto, OrdemData ordem);
  // DataNula for a text without digits or with only zeros; DataInvalida for one
  // that is not a date or has fewer than 8 digits; otherwise the date.
  static TDataHora TextoParaData(const std::string& texto, OrdemData ordem);
  // "dd/mm/yyyy"; "00/00/0000" for DataNula; empty when SituacaoData is not valid.
  static std::string DataParaTexto(TDataHora data);
  // The value in the format (tokens of datas::Formatar) when greater than 0;
  // otherwise empty (vazio) or "00000000".
  static std::string FormatarDataOuVazio(const std::string& formato, bool vazio, TDataHora data);
  // month(a) - month(b) + 12 * (year(a) - year(b)).
  static int MesesEntre(TDataHora a, TDataHora b);
  // Drops every decimal beyond the given number, toward zero, as the value reads
  // when written: value * 10^casas is taken with 15 significant digits, so
  // Truncar(2, 0.29) is 0.29 although 0.29 * 100 is 28.999999999999996.
  static double Truncar(int casas, double valor);

  // ------------------------------------------------------------------ checks

  // Every character is "0".."9" (an empty text passes).
  static bool SoDigitos(const std::string& texto);
  // The text, trimmed, is empty.
  static bool EstaVazio(const std::string& texto);
  // Valida for a date or DataNula; Invalida for DataInvalida or a value whose
  // "dd/mm/yyyy" text does not read back; ForaDoIntervalo for a year before 1900
  // or 01/01/1900.
  static SituacaoDataValor SituacaoData(TDataHora data);

  // -------------------------------------------------------------- formatting

  // Digits left-padded to 14 in "00.000.000/0000-00".
  static std::string FormatarCNPJ(const std::string& texto);
  // Empty for a blank text; else digits left-padded to 11 in "000.00000.00-0".
  static std::string FormatarPIS(const std::string& texto);
  // A CEP stored as a number: its digits left-padded to 8 in "00.000-000" (a
  // CEP starting with 0 keeps it); a blank, a longer text or one with other
  // characters than digits as stored, trimmed.
  static std::string FormatarCEP(const std::string& texto);
  // Each "0" of the mask takes the next character, other mask characters are
  // copied; stops when the text runs out (characters beyond the mask are dropped).
  static std::string AplicarMascara(const std::string& texto, TipoMascara tipo);
  // The inscription as screens, listings and reports show it: a CNPJ (type 1)
  // "99.999.999/9999-99", any other its 12 digits with no separators.
  static std::string FormatarInscricao(int tipo, int64_t numero);
  // "#,##0.00" with thousands "." and decimals ",".
  static std::string FormatarValor(double valor);
  // Always two decimals with "." and no thousands separator, whatever the
  // process locale: 1234.5 -> "1234.50" (SQL text, JSON and TSV outputs).
  static std::string ValorComPonto(double valor);
  // 12 digits with leading zeros.
  static std::string Formatar12(int64_t valor);
  static std::string ApenasDigitos(const std::string& texto);
  static std::string SemPontos(const std::string& texto);
  // Left-padded with "0" to n characters (a longer text is not cut).
  static std::string CompletarZeros(const std::string& texto, int n);
  // Cut to its first n characters or padded with the character on the left
  // (esquerda) or right to n. Counts characters, not bytes.
  static std::string Ajustar(const std::string& texto, char caractere, int n, bool esquerda);
  static std::string AjustarEspacos(const std::string& texto, int n, bool esquerda);
  // For each item: with "todos" every occurrence of the item becomes the target;
  // otherwise the first occurrence of the target becomes the item.
  static std::string SubstituirVarios(const std::string& texto, const std::string& alvo,
                                      const std::vector<std::string>& itens, bool todos);
  // The first character, or a blank for an empty text.
  static std::string PrimeiroCaractere(const std::string& texto);
  // The characters (UTF-8 sequences) of a text.
  static std::vector<std::string> Caracteres(std::string_view texto);
};

}  // namespace tuvo
