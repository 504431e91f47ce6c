// The command line's JSON strings: quotes, backslashes and every control
// character escaped (C0, DEL, C1), bytes that are no UTF-8 as U+FFFD, so the
// output is JSON whatever the text came from.
#include <gtest/gtest.h>

#include "Json.h"

using tuvo::cli::TextoJson;

TEST(Json, TextsAsJsonStrings) {
  const struct {
    std::string texto;
    std::string json;
  } casos[] = {
      {"SÃO PAULO", "\"SÃO PAULO\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {"\x1b[2J", "\"\\u001b[2J\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\x7f", "\"\\u007f\""},
      {"\xC2\x9B", "\"\\u009b\""},
      {"\xC2\xA0", "\"\xC2\xA0\""},
      {"S\xC3O", "\"S\\ufffdO\""},
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoJson(c.texto), c.json) << c.texto;
}
