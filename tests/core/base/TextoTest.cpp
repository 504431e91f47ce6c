// The shared text helpers: trimming, case (ASCII only or with the accented
// letters of Portuguese), splitting and replacing, the Windows-1252 <-> UTF-8
// conversion of the file boundary, counting UTF-8 characters and naming sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Texto.h"

namespace tuvo {
namespace {

// The bytes of a text in hex, so that a failure shows what was produced.
std::string Hex(const std::string& s) {
  static const char* digitos = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (!r.empty()) r += ' ';
    r += digitos[c >> 4];
    r += digitos[c & 0xF];
  }
  return r;
}

TEST(Texto, TrimmingDropsBlanksAndControlCharacters) {
  struct Caso {
    const char* texto;
    const char* aparado;
    const char* esquerda;
    const char* direita;
  };
  const Caso casos[] = {
      {"  ação  ", "ação", "ação  ", "  ação"},
      {"\t\r\nX\x01\x1F", "X", "X\x01\x1F", "\t\r\nX"},
      {"a b", "a b", "a b", "a b"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // bytes above ' ' stay
  };
  for (const auto& c : casos) {
    EXPECT_EQ(texto::Aparar(c.texto), c.aparado) << Hex(c.texto);
    EXPECT_EQ(texto::ApararEsquerda(c.texto), c.esquerda) << Hex(c.texto);
    EXPECT_EQ(texto::ApararDireita(c.texto), c.direita) << Hex(c.texto);
  }
}

TEST(Texto, CaseChangesAsciiOnlyOrWithPortugueseAccents) {
  struct Caso {
    const char* texto;
    const char* maiusculasAcentos;
    const char* maiusculas;
    const char* minusculas;
  };
  const Caso casos[] = {
      {"ação", "AÇÃO", "AçãO", "ação"},
      {"AÇÃO", "AÇÃO", "AÇÃO", "aÇÃo"},
      {"são joão", "SÃO JOÃO", "SãO JOãO", "são joão"},
      {"é í ó ú â ê ô à õ ü ñ", "É Í Ó Ú Â Ê Ô À Õ Ü Ñ", "é í ó ú â ê ô à õ ü ñ", "é í ó ú â ê ô à õ ü ñ"},
      {"÷ ÿ ß", "÷ ÿ ß", "÷ ÿ ß", "÷ ÿ ß"},  // no upper-case form in the same block
      {"Rua 25 de Março, nº 7", "RUA 25 DE MARÇO, Nº 7", "RUA 25 DE MARçO, Nº 7", "rua 25 de março, nº 7"},
      {"", "", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(texto::MaiusculasAcentos(c.texto), c.maiusculasAcentos) << c.texto;
    EXPECT_EQ(texto::Maiusculas(c.texto), c.maiusculas) << c.texto;
    EXPECT_EQ(texto::Minusculas(c.texto), c.minusculas) << c.texto;
  }
  EXPECT_TRUE(texto::IgualSemCaixa("Tuvo.Re", "TUVO.RE"));
  EXPECT_FALSE(texto::IgualSemCaixa("ação", "AÇÃO"));  // ASCII only
  EXPECT_FALSE(texto::IgualSemCaixa("abc", "abcd"));
}

TEST(Texto, SplittingReplacingAndEnds) {
  struct Caso {
    const char* texto;
    char separador;
    std::vector<std::string> partes;
  };
  const Caso casos[] = {
      {"1,2,3", ',', {"1", "2", "3"}}, {",a,", ',', {"", "a", ""}}, {"", ',', {""}},
      {"sem", ',', {"sem"}},           {"a\tb", '\t', {"a", "b"}},
  };
  for (const auto& c : casos) EXPECT_EQ(texto::Dividir(c.texto, c.separador), c.partes) << c.texto;

  EXPECT_EQ(texto::Substituir("a&b&c", "&", "ção"), "açãobçãoc");
  EXPECT_EQ(texto::Substituir("aaa", "a", "aa"), "aaaaaa");  // the replacement is not searched again
  EXPECT_EQ(texto::Substituir("abc", "", "x"), "abc");
  EXPECT_TRUE(texto::ComecaCom("TUVO.re", "TUVO"));
  EXPECT_FALSE(texto::ComecaCom("TU", "TUVO"));
  EXPECT_TRUE(texto::TerminaCom("TUVO.re", ".re"));
  EXPECT_FALSE(texto::TerminaCom("re", ".re"));
}

TEST(Texto, ZeroPaddingOfTextsAndNumbers) {
  struct CasoTexto {
    const char* texto;
    int n;
    const char* esperado;
  };
  // A longer text is kept whole; characters are counted, not bytes; a text is not
  // read as a number.
  const CasoTexto textos[] = {
      {"12", 5, "00012"}, {"123456", 3, "123456"}, {"", 2, "00"},     {"ação", 6, "00ação"},
      {"12", 0, "12"},    {"12", -3, "12"},        {"-7", 4, "00-7"},
  };
  for (const auto& c : textos) EXPECT_EQ(texto::CompletarZeros(c.texto, c.n), c.esperado) << c.texto << " " << c.n;

  struct CasoNumero {
    int64_t valor;
    int n;
    const char* esperado;
  };
  const CasoNumero numeros[] = {
      {7, 4, "0007"},
      {0, 2, "00"},
      {0, 0, "0"},
      {12345, 3, "12345"},
      {191, 14, "00000000000191"},
      {-7, 4, "-0007"},  // the sign comes before the digits it does not count among
      {-12345, 3, "-12345"},
      {INT64_MAX, 1, "9223372036854775807"},
      {INT64_MIN, 20, "-09223372036854775808"},
  };
  for (const auto& c : numeros) EXPECT_EQ(texto::CompletarZeros(c.valor, c.n), c.esperado) << c.valor << " " << c.n;
}

// Every byte of Windows-1252 and its character. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control
// characters of the same number, which have no way back: they return as "?".
TEST(Texto, Windows1252BytesAndTheirUtf8Characters) {
  struct Caso {
    unsigned char byte;
    const char* utf8;
    bool volta;  // the character converts back to the byte
  };
  const Caso casos[] = {
      {0x41, "A", true},         {0x80, "€", true},         {0x81, "\xC2\x81", false}, {0x8D, "\xC2\x8D", false},
      {0x8F, "\xC2\x8F", false}, {0x90, "\xC2\x90", false}, {0x9D, "\xC2\x9D", false}, {0x8A, "Š", true},
      {0x96, "–", true},         {0x9F, "Ÿ", true},         {0xA0, "\xC2\xA0", true},  {0xBA, "º", true},
      {0xC7, "Ç", true},         {0xE7, "ç", true},         {0xE3, "ã", true},         {0xFF, "ÿ", true},
  };
  for (const auto& c : casos) {
    const std::string byte(1, static_cast<char>(c.byte));
    SCOPED_TRACE(Hex(byte));
    EXPECT_EQ(Hex(texto::Win1252ParaUtf8(byte)), Hex(c.utf8));
    EXPECT_EQ(Hex(texto::Utf8ParaWin1252(c.utf8)), c.volta ? Hex(byte) : "3F");
  }
  // Every defined byte makes the round trip.
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(texto::Utf8ParaWin1252(texto::Win1252ParaUtf8(byte)), byte) << b;
  }
  EXPECT_EQ(texto::Win1252ParaUtf8("A\xE7\xE3o \x80"), "Ação €");
}

TEST(Texto, Utf8WithoutAWindows1252FormBecomesQuestionMarks) {
  const std::pair<std::string, std::string> casos[] = {
      {"ação", "a\xE7\xE3o"},
      {"中", "?"},      // three bytes, no form
      {"😀", "?"},       // four bytes, no form
      {"\x80", "?"},    // a continuation byte alone
      {"\xFF", "?"},    // never in UTF-8
      {"a\xC3", "a?"},  // cut in the middle of a character
      {"€ 1,00", "\x80 1,00"},
  };
  for (const auto& [utf8, esperado] : casos) EXPECT_EQ(Hex(texto::Utf8ParaWin1252(utf8)), Hex(esperado)) << utf8;
}

TEST(Texto, TextIsTakenAsUtf8WhenValidElseAsWindows1252) {
  struct Caso {
    std::string texto;
    bool valido;
    std::string utf8;
  };
  const Caso casos[] = {
      {"ação", true, "ação"},
      {"", true, ""},
      {"😀", true, "😀"},
      {"a\xE7\xE3o", false, "ação"},
      {"\xC7", false, "Ç"},
      {"\x80", false, "€"},
      {"\xC3", false, "Ã"},       // a lead byte without its continuation
      {"\xC0\xAF", false, "À¯"},  // an overlong form
      {"\xF8\x88\x80\x80\x80", false, "ø\xCB\x86€€€"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(texto::Utf8Valido(c.texto), c.valido) << Hex(c.texto);
    EXPECT_EQ(Hex(texto::ParaUtf8(c.texto)), Hex(c.utf8)) << Hex(c.texto);
  }
}

TEST(Texto, Utf8CharactersAreCountedAndCutWhole) {
  struct Caso {
    const char* texto;
    size_t caracteres;
    size_t n;
    const char* prefixo;
  };
  const Caso casos[] = {
      {"ação", 4, 2, "aç"}, {"ação", 4, 4, "ação"}, {"ação", 4, 10, "ação"}, {"ação", 4, 0, ""},
      {"€1", 2, 1, "€"},    {"", 0, 3, ""},         {"😀x", 2, 1, "😀"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(texto::ComprimentoUtf8(c.texto), c.caracteres) << c.texto;
    EXPECT_EQ(texto::PrefixoUtf8(c.texto, c.n), c.prefixo) << c.texto << " " << c.n;
  }
}

TEST(Texto, SizesAreNamedInTheLargestWholeUnit) {
  const struct {
    uint64_t bytes;
    std::string texto;
  } casos[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1000, "1000 bytes"},
      {1024, "1 KiB"},
      {8u << 20, "8 MiB"},
      {(512u << 20) + 1, "536870913 bytes"},
      {512u << 20, "512 MiB"},
      {uint64_t{1} << 30, "1 GiB"},
      {uint64_t{3} << 29, "1536 MiB"},
  };
  for (const auto& c : casos) EXPECT_EQ(texto::TamanhoBytes(c.bytes), c.texto) << c.bytes;
}

}  // namespace
}  // namespace tuvo
