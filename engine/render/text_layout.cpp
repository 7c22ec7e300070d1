/*
 * Turns UTF-8 text into measured sizes and glyph quads for one font atlas. Measuring and layout
 * share the same path: split at newlines, decode a codepoint at a time, look up its glyph and sum
 * advances, so both agree on line widths. Positions stay in atlas pixels until they are scaled by
 * size / pixelSize; a pixelSize of zero or less yields a zero size or no quads.
 */
#include <algorithm>

#include "engine/render/font.h"

namespace brindle::render {

const Glyph* FontAtlas::Find(char32_t codepoint) const {
    // The binary search needs glyphs in ascending codepoint order, which RasterizeFont's final
    // sort provides.
    auto lookup = [this](char32_t cp) -> const Glyph* {
        auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                                   [](const Glyph& g, char32_t c) { return g.codepoint < c; });
        return it != glyphs.end() && it->codepoint == cp ? &*it : nullptr;
    };
    if (const Glyph* glyph = lookup(codepoint)) return glyph;
    // Null when the atlas has no question mark either; callers then skip the codepoint.
    return lookup(U'?');
}

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    constexpr char32_t Replacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs index < text.size(). The lead byte is consumed before any check, so bad input still
    // advances and decoding loops end.
    const unsigned char lead = byte(index++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        return Replacement;
    }
    for (int i = 0; i < extra; ++i) {
        // A truncated sequence consumes only the bytes that belong to it.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) return Replacement;
        cp = (cp << 6) | (byte(index++) & 0x3Fu);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 gives 0, below
    // its minimum of 0x80. E2 82 AC passes, building up 0x2, 0x82, 0x20AC.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    return cp;
}

namespace {

float LineWidth(const FontAtlas& font, std::string_view line) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();)
        if (const Glyph* glyph = font.Find(DecodeUtf8(line, i))) width += glyph->advance;
    return width;
}

template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    int number = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Empty text yields one empty line, and a trailing newline adds another, so "a\n" measures
        // two lines high.
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), number++);
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

}  // namespace

glm::vec2 MeasureText(const FontAtlas& font, std::string_view text, float size) {
    if (font.pixelSize <= 0.0f) return glm::vec2(0.0f);
    const float scale = size / font.pixelSize;
    float widest = 0.0f;
    int lines = 0;
    ForEachLine(text, [&](std::string_view line, int) {
        widest = std::max(widest, LineWidth(font, line));
        ++lines;
    });
    return {widest * scale, static_cast<float>(lines) * font.lineHeight * scale};
}

void LayoutText(const FontAtlas& font, std::string_view text, float size, TextAlign align,
                std::vector<GlyphQuad>& out) {
    if (font.pixelSize <= 0.0f) return;
    const float scale = size / font.pixelSize;
    ForEachLine(text, [&](std::string_view line, int number) {
        const float width = LineWidth(font, line);
        float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -width * 0.5f : -width;
        const float top = static_cast<float>(number) * font.lineHeight;
        for (std::size_t i = 0; i < line.size();) {
            const Glyph* glyph = font.Find(DecodeUtf8(line, i));
            if (glyph == nullptr) continue;
            // A glyph without area, such as a space, adds no quad but still moves the pen.
            if (glyph->size.x > 0.0f && glyph->size.y > 0.0f) {
                GlyphQuad quad;
                quad.min = (glm::vec2(pen, top) + glyph->offset) * scale;
                quad.max = quad.min + glyph->size * scale;
                quad.uvMin = glyph->uvMin;
                quad.uvMax = glyph->uvMax;
                out.push_back(quad);
            }
            pen += glyph->advance;
        }
    });
}

}  // namespace brindle::render
