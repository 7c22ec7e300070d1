#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/font.h"

namespace brindle::render {

// One rasterised glyph, trimmed to its inked box; the offset keeps it where the font placed it.
struct GlyphBitmap {
    char32_t codepoint = 0;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    float advance = 0.0f;
    std::vector<std::uint8_t> alpha;
    int atlasX = 0, atlasY = 0;
};

// Printable ASCII, Latin-1 and the few symbols the game draws (arrows, star, bullet, ellipsis).
std::vector<char32_t> AtlasCodepoints();

// Packs the bitmaps into out.texture (white, the glyphs' coverage in alpha) and fills out.glyphs,
// sorted by codepoint. The font's own metrics (size, ascent, line height) are the caller's.
void PackGlyphAtlas(std::vector<GlyphBitmap>& bitmaps, FontAtlas& out);

}  // namespace brindle::render
