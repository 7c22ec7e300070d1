// The browser's font rasteriser: stb_truetype, placing glyphs as SDL_ttf does on the desktop (the
// em at the pixel size, offsets from the top of the line, whole-pixel advances).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/install_layout.h"
#include "engine/render/ttf/font_rasterizer.h"
#include "engine/render/ttf/glyph_atlas.h"

namespace brindle::render {
namespace {

// Renders one glyph and trims it to its inked box; the offset is from the line's top left.
void RenderGlyph(const stbtt_fontinfo& font, float scale, int ascent, int glyphIndex, char32_t codepoint,
                 GlyphBitmap& out) {
    // stb_truetype reports these in font units, so the advance is scaled and then rounded to whole
    // pixels. The bearing is not used, as the bitmap box below already includes it.
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, glyphIndex, &advance, &bearing);
    out.codepoint = codepoint;
    out.advance = std::round(static_cast<float>(advance) * scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y pointing down, so y0 is negative for
    // ink above the baseline.
    stbtt_GetGlyphBitmapBox(&font, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without an outline, such as the space, keeps its advance and a width of 0.
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&font, coverage.data(), w, h, w, scale, scale, glyphIndex);
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coverage[static_cast<std::size_t>(y) * w + x] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A box can have an area and still no covered pixel at small sizes.
    if (right < left) return;
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    // Ink that would begin left of the pen is moved to start at it: x0 = -1 with left = 0 gives 0.
    out.offsetX = std::max(0, x0 + left);
    // Turns the baseline offset into one from the top of the line: ascent 30, y0 = -22 and top = 0
    // give 8.
    out.offsetY = ascent + y0 + top;
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<std::size_t>(y) * out.width + x] =
                coverage[static_cast<std::size_t>(top + y) * w + left + x];
}

}  // namespace

// Defines the same function as the SDL_ttf rasteriser, so a program links one or the other.
bool RasterizeFont(const std::filesystem::path& path, int pixelSize, FontAtlas& out) {
    if (pixelSize <= 0 || pixelSize > 256) {
        core::LogError("RasterizeFont(): pixel size must be 1..256");
        return false;
    }
    const std::filesystem::path file = platform::FindFont(path);
    std::ifstream in(file, std::ios::binary);
    // The font info keeps pointing into these bytes, so they must stay alive and unchanged until
    // the last glyph is rendered.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // A file that cannot be opened reads as empty and takes the same error path as one that is not
    // a font, without handing stb_truetype an empty buffer.
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&font, bytes.data(), offset) == 0) {
        core::LogError("RasterizeFont(): cannot open " + file.string() + " as a TrueType font");
        return false;
    }
    // With an em of 2048 units and 32 pixels the scale is 1/64, so an advance of 1229 units
    // becomes 19 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Rounded up to whole pixels and used both for the glyph offsets and for out.ascent, so the
    // two agree on where the baseline lies.
    const int ascentPixels = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
    std::vector<GlyphBitmap> bitmaps;
    for (char32_t codepoint : AtlasCodepoints()) {
        const int glyphIndex = stbtt_FindGlyphIndex(&font, static_cast<int>(codepoint));
        // Index 0 means the font has no glyph for the code point.
        if (glyphIndex == 0) continue;
        GlyphBitmap bitmap;
        RenderGlyph(font, scale, ascentPixels, glyphIndex, codepoint, bitmap);
        bitmaps.push_back(std::move(bitmap));
    }
    out = FontAtlas{};
    out.pixelSize = static_cast<float>(pixelSize);
    out.ascent = static_cast<float>(ascentPixels);
    // The descent is negative below the baseline, so subtracting it adds its depth. Ascent 1900,
    // descent -500 and no gap at 1/64 give 37.5, rounded up to 38.
    out.lineHeight = std::ceil(static_cast<float>(ascent - descent + lineGap) * scale);
    PackGlyphAtlas(bitmaps, out);
    return true;
}

}  // namespace brindle::render
