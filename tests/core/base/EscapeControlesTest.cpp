// Escaping untrusted text for a terminal: control characters (C0 but tab and
// newline, DEL, C1) and bytes that are no well-formed UTF-8 become "\xHH";
// printable text, accents included, is kept byte for byte.
#include <gtest/gtest.h>

#include "base/EscapeControles.h"

using tuvo::texto::EscaparControles;
using tuvo::texto::SequenciaUtf8;

// Each row gives a label, the input bytes and the expected text. Every offending byte is escaped
// on its own as two upper-case hex digits, so a broken sequence such as "\xC3z" escapes only the
// lead byte and keeps the ASCII byte after it. U+00A0, the first code point after the C1 block,
// and a valid four-byte sequence pass unchanged.
TEST(EscapeControles, TableOfTexts) {
  const struct {
    const char* caso;
    std::string texto;
    std::string escapado;
  } casos[] = {
      {"plain", "Recibo 123 - SÃO PAULO ç €", "Recibo 123 - SÃO PAULO ç €"},
      {"tab and newline kept", "a\tb\nc", "a\tb\nc"},
      {"escape sequence", "\x1b[2J", "\\x1B[2J"},
      {"carriage return and backspace", "a\rb\bc", "a\\x0Db\\x08c"},
      {"nul", std::string("a\0b", 3), "a\\x00b"},
      {"del", "a\x7f", "a\\x7F"},
      {"c1 csi as utf-8",
       "\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},
      {"first printable after c1", "\xC2\xA0", "\xC2\xA0"},
      {"stray continuation", "a\x80z", "a\\x80z"},
      {"lone lead byte", "a\xC3", "a\\xC3"},
      {"lead byte before ascii", "\xC3z", "\\xC3z"},
      {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"above u+10ffff", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"latin-1 text", "S\xC3O", "S\\xC3O"},
      {"empty", "", ""},
  };
  // The label goes into the failure message, since the rows run inside a single test.
  for (const auto& c : casos) EXPECT_EQ(EscaparControles(c.texto), c.escapado) << c.caso;
}

// The second argument is the starting offset: the result is the byte length of the well-formed
// sequence there, and 0 for a truncated sequence or an offset at the end of the text.
TEST(EscapeControles, SequenceLengths) {
  EXPECT_EQ(SequenciaUtf8("a", 0), 1u);
  EXPECT_EQ(SequenciaUtf8("ç", 0), 2u);
  EXPECT_EQ(SequenciaUtf8("€", 0), 3u);
  EXPECT_EQ(SequenciaUtf8("\xF0\x9F\x98\x80", 0), 4u);
  EXPECT_EQ(SequenciaUtf8("\xE2\x82", 0), 0u);
  EXPECT_EQ(SequenciaUtf8("a", 1), 0u);
}
