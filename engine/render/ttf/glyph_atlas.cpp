/*
 * Chooses the code points a font atlas covers and packs their bitmaps into one texture.
 * PackGlyphAtlas first places the bitmaps on shelves, then sizes the texture, and only then copies
 * pixels and computes texture coordinates, which depend on the final height.
 */
#include "engine/render/ttf/glyph_atlas.h"

#include <algorithm>

namespace brindle::render {

std::vector<char32_t> AtlasCodepoints() {
    std::vector<char32_t> list;
    // The ranges leave out 127 to 159, which are control characters.
    for (char32_t c = 32; c < 127; ++c) list.push_back(c);
    for (char32_t c = 160; c < 256; ++c) list.push_back(c);
    for (char32_t c :
         {U'\u2022', U'\u2026', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\u2606'})
        list.push_back(c);
    return list;
}

void PackGlyphAtlas(std::vector<GlyphBitmap>& bitmaps, FontAtlas& out) {
    // Shelf packing with a pixel of padding so linear filtering never bleeds into a neighbour.
    constexpr int AtlasWidth = 512, Padding = 1;
    int x = Padding, y = Padding, shelf = 0;
    for (GlyphBitmap& bitmap : bitmaps) {
        // A glyph without ink takes no space here but still gets an entry below, so its advance is
        // kept.
        if (bitmap.width == 0) continue;
        // At x = 500 a glyph 12 wide needs 513 columns with its padding, so it opens a new shelf
        // below the tallest glyph of the current one.
        if (x + bitmap.width + Padding > AtlasWidth) {
            x = Padding;
            y += shelf + Padding;
            shelf = 0;
        }
        bitmap.atlasX = x;
        bitmap.atlasY = y;
        x += bitmap.width + Padding;
        shelf = std::max(shelf, bitmap.height);
    }
    // Doubles from 64 until the last shelf and its padding fit: y = 70 with a shelf of 20 needs 91
    // rows and gets 128.
    int height = 64;
    while (height < y + shelf + Padding) height *= 2;

    TextureDesc& texture = out.texture;
    texture.width = AtlasWidth;
    texture.height = height;
    texture.filter = TextureFilter::Linear;
    texture.pixels.assign(static_cast<std::size_t>(AtlasWidth) * height * 4, 0);
    // Empty texels are white too, so filtering at a glyph's edge blends only alpha and does not
    // darken the colour.
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4)
        texture.pixels[i] = texture.pixels[i + 1] = texture.pixels[i + 2] = 255;
    for (const GlyphBitmap& bitmap : bitmaps) {
        Glyph glyph;
        glyph.codepoint = bitmap.codepoint;
        glyph.advance = bitmap.advance;
        if (bitmap.width > 0) {
            for (int row = 0; row < bitmap.height; ++row)
                for (int col = 0; col < bitmap.width; ++col)
                    texture.pixels[((bitmap.atlasY + row) * AtlasWidth + bitmap.atlasX + col) * 4 + 3] =
                        bitmap.alpha[row * bitmap.width + col];
            glyph.offset = {static_cast<float>(bitmap.offsetX), static_cast<float>(bitmap.offsetY)};
            glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
            glyph.uvMin = {static_cast<float>(bitmap.atlasX) / AtlasWidth,
                           static_cast<float>(bitmap.atlasY) / static_cast<float>(height)};
            glyph.uvMax = {static_cast<float>(bitmap.atlasX + bitmap.width) / AtlasWidth,
                           static_cast<float>(bitmap.atlasY + bitmap.height) / static_cast<float>(height)};
        }
        out.glyphs.push_back(glyph);
    }
    // Sorted here, so the order of the glyph list does not depend on the order of the bitmaps.
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
}

}  // namespace brindle::render
