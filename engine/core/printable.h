#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brindle::core {

// Text from outside (a path, a script line, a stored key) made safe to print on a terminal: control
// bytes, bytes that are not UTF-8 and the backslash come out as \xNN (\\ for the backslash), so no
// escape sequence reaches the terminal and every byte stays visible. Printable UTF-8 passes unchanged.
std::string Escaped(std::string_view text);

// The length of the well-formed UTF-8 sequence that starts at `text[at]` (1 for ASCII), or 0 when the
// bytes there are not one: a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace brindle::core
