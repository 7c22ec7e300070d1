/*
 * Escapes text by walking it one sequence at a time: Utf8SequenceLength decides whether the bytes
 * are well formed, PrintableSequence also rejects control characters, and Escaped copies what
 * passes and writes the rest as hex.
 */
#include "engine/core/printable.h"

#include <cstdint>

namespace brindle::core {
namespace {

// Length of the printable UTF-8 sequence starting at `text[at]`, or 0 when it is not one. C1
// controls (U+0080..U+009F) count as unprintable: some terminals act on them.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // The backslash is refused here too, as it introduces the escapes.
    if (lead < 0x80) return lead >= 0x20 && lead < 0x7f && lead != '\\' ? 1 : 0;
    const std::size_t length = Utf8SequenceLength(text, at);
    // Two-byte sequences from U+0080 to U+009F start with 0xc2 and continue with 0x80..0x9f.
    if (length == 2 && lead == 0xc2 && static_cast<std::uint8_t>(text[at + 1]) < 0xa0) return 0;
    return length;
}

}  // namespace

// The caller must pass an index inside the text, as the lead byte is read without a check.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        code = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        code = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop, which reads up to length - 1 bytes past the lead.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    // Indexed by length: the lowest code point that needs that many bytes. The pair c0 80 decodes
    // to 0, below 0x80, and is refused as overlong.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < smallest[length];
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return overlong || surrogate || code > 0x10ffff ? 0 : length;
}

std::string Escaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\\') {
            out += "\\\\";
            ++at;
            continue;
        }
        if (const std::size_t length = PrintableSequence(text, at); length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // Only one byte is consumed, so reading resumes right after a bad lead: the bytes e2 41
        // come out as \xe2A.
        const auto b = static_cast<std::uint8_t>(text[at++]);
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xf];
    }
    return out;
}

}  // namespace brindle::core
