#pragma once

#include <string>
#include <string_view>

namespace brindle::core {

// Text from outside (a path, a script line, a stored key) made safe to print on a terminal: control
// bytes, bytes that are not UTF-8 and the backslash come out as \xNN (\\ for the backslash), so no
// escape sequence reaches the terminal and every byte stays visible. Printable UTF-8 passes unchanged.
std::string Escaped(std::string_view text);

}  // namespace brindle::core
