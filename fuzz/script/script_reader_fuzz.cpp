// Any bytes as a script through the reader: no crash, no hang, no unbounded allocation; an error names
// a line of the text, and its message prints without a raw control byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script_file.h"
#include "engine/core/printable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const brindle::ParsedScript script = brindle::ParseScriptText(text);
    if (!script.Ok()) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (script.errorLine < 1 || script.errorLine > lines) __builtin_trap();
        for (const char c : brindle::core::Escaped(script.error)) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
        }
    }
    return 0;
}
