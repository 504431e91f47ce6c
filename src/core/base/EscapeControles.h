// Showing untrusted text without letting it drive a terminal: the control
// characters of a text (C0, DEL, the C1 range and bytes that are no UTF-8) as
// visible escapes, and the strict UTF-8 sequence reading those escapes rest on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tuvo::texto {

// Length of the well-formed UTF-8 sequence that starts at s[i] (1 to 4), or 0
// when the bytes there are not one: a stray continuation byte, an overlong
// form, a surrogate, a code point above U+10FFFF or a sequence cut short.
size_t SequenciaUtf8(std::string_view s, size_t i);

// Whether the well-formed sequence at s[i] (length n) is a control character
// other than tab and newline: U+0000-U+001F, U+007F or U+0080-U+009F.
bool SequenciaControle(std::string_view s, size_t i, size_t n);

// The text with every control character other than tab and newline, and every
// byte that is not part of a well-formed UTF-8 sequence, written as "\xHH" (one
// escape per byte, so U+009B is "\xC2\x9B"); everything else byte for byte.
std::string EscaparControles(std::string_view s);

}  // namespace tuvo::texto
