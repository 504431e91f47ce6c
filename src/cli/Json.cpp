#include "Json.h"

#include <cstdio>

#include "base/EscapeControles.h"

namespace tuvo::cli {

namespace {

std::string Unicode(unsigned codigo) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", codigo);
  return buf;
}

}  // namespace

std::string TextoJson(const std::string& s) {
  std::string r = "\"";
  for (size_t i = 0; i < s.size();) {
    const size_t n = texto::SequenciaUtf8(s, i);
    // A byte that is no UTF-8 cannot be written into JSON as it is; the
    // replacement character says something was there.
    if (n == 0) {
      r += "\\ufffd";
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (n > 1) {
      // U+0080-U+009F (C1 controls) are escaped like the C0 ones.
      if (texto::SequenciaControle(s, i, n))
        r += Unicode(static_cast<unsigned char>(s[i + 1]));
      else
        r.append(s, i, n);
      i += n;
      continue;
    }
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\t':
        r += "\\t";
        break;
      case '\r':
        r += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F)
          r += Unicode(c);
        else
          r += static_cast<char>(c);
    }
    ++i;
  }
  return r + "\"";
}

std::string DataTexto(TDataHora d) { return d > 0 ? datas::Formatar("dd/mm/yyyy", d) : std::string(); }

}  // namespace tuvo::cli
