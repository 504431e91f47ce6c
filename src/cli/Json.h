// Writing the command line's JSON outputs: texts as JSON strings (UTF-8 kept,
// control characters escaped) and dates as "dd/mm/yyyy", the text outputs too.
#pragma once

#include <string>

#include "base/Datas.h"

namespace tuvo::cli {

// The text as a JSON string, quotes included: every control character (C0,
// DEL and U+0080-U+009F) escaped, whatever the output goes to, and each byte
// that is not well-formed UTF-8 written as U+FFFD, so the output stays JSON.
std::string TextoJson(const std::string& s);

// "dd/mm/yyyy"; empty for a null or invalid date.
std::string DataTexto(TDataHora d);

}  // namespace tuvo::cli
