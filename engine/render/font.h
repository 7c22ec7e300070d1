#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace brindle::render {

// One rasterised glyph. Pixel units at the atlas size; `offset` is from the pen position at the
// top of the line to the glyph's top-left corner, y down.
struct Glyph {
    char32_t codepoint = 0;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    float advance = 0.0f;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

// A font rasterised at one pixel size into one RGBA atlas (white, coverage in alpha).
struct FontAtlas {
    float pixelSize = 0.0f;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    std::vector<Glyph> glyphs;  // sorted by codepoint
    TextureDesc texture;

    // The glyph, else '?', else none.
    const Glyph* Find(char32_t codepoint) const;
};

enum class TextAlign { Left, Center, Right };

// A glyph placed by the layout: `min`/`max` relative to the anchor, y down from the top of the
// first line. Left puts the anchor at each line's start, Center at its middle, Right at its end.
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

// Decodes one UTF-8 sequence at `text[index]` and advances `index`; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

// Size of the text's box at `size` pixels per em: widest line by the number of lines.
glm::vec2 MeasureText(const FontAtlas& font, std::string_view text, float size);

// Appends the glyph quads of `text` to `out` (which the caller reserves and reuses).
void LayoutText(const FontAtlas& font, std::string_view text, float size, TextAlign align,
                std::vector<GlyphQuad>& out);

}  // namespace brindle::render
