#include "Json.h"

#include <cstdio>

namespace tuvo::cli {

std::string TextoJson(const std::string& s) {
  std::string r = "\"";
  for (const unsigned char c : s) {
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
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          r += buf;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

std::string DataTexto(TDataHora d) { return d > 0 ? datas::Formatar("dd/mm/yyyy", d) : std::string(); }

}  // namespace tuvo::cli
