// Text helpers shared by every layer: trimming and case as the program's own rules
// need them, and the Windows-1252 <-> UTF-8 conversion done at the file boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::texto {

// Removes leading/trailing control characters and blanks (every byte <= ' ').
std::string Aparar(std::string_view s);
std::string ApararEsquerda(std::string_view s);
std::string ApararDireita(std::string_view s);

// ASCII-only case change: accented letters stay as they are.
std::string Maiusculas(std::string_view s);
std::string Minusculas(std::string_view s);
// Case change that also maps the accented letters of Portuguese (UTF-8).
std::string MaiusculasAcentos(std::string_view s);

bool IgualSemCaixa(std::string_view a, std::string_view b);
bool ComecaCom(std::string_view s, std::string_view prefixo);
bool TerminaCom(std::string_view s, std::string_view sufixo);

std::vector<std::string> Dividir(std::string_view s, char separador);

// Zero-padding, written once for every layer. The text left-padded with "0" to
// n characters (UTF-8 code points); a longer text is kept whole.
std::string CompletarZeros(std::string_view texto, int n);
// The value's decimal digits, at least n of them, with "-" in front of them when
// negative: (7, 3) is "007", (-7, 3) "-007", (12345, 3) "12345".
std::string CompletarZeros(int64_t valor, int n);

std::string Substituir(std::string s, std::string_view de, std::string_view para);

// Single-byte Windows-1252 <-> UTF-8. Characters with no Windows-1252 form become '?'.
std::string Win1252ParaUtf8(std::string_view s);
std::string Utf8ParaWin1252(std::string_view s);
// Whether the bytes form valid UTF-8.
bool Utf8Valido(std::string_view s);
// The text as UTF-8: kept when already valid UTF-8, else read as Windows-1252.
std::string ParaUtf8(std::string_view s);
// Number of characters (code points) of a UTF-8 text.
size_t ComprimentoUtf8(std::string_view s);
// First n characters (code points) of a UTF-8 text.
std::string PrefixoUtf8(std::string_view s, size_t n);

// A size as the limits name it: "512 MiB", "1 GiB", "8 KiB" when it is a whole
// number of those, else "1000 bytes".
std::string TamanhoBytes(uint64_t bytes);

}  // namespace tuvo::texto
