/*
 * Rasterises a font through SDL_ttf into a FontAtlas. RasterizeFont opens the font, has
 * RenderGlyph turn the supported code points into trimmed coverage bitmaps, and passes these to
 * PackGlyphAtlas for the texture and glyph table. SDL_ttf is started and shut down within the
 * call, so the font's metrics are read before it is closed. On failure the caller's atlas is left
 * as it was.
 */
#include "engine/render/ttf/font_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/install_layout.h"
#include "engine/render/ttf/glyph_atlas.h"

namespace brindle::render {
namespace {

// Renders one glyph and trims it to its inked box; the offset keeps it where the font placed it.
bool RenderGlyph(TTF_Font* font, char32_t codepoint, GlyphBitmap& out) {
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out.codepoint = codepoint;
    out.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    // A space may yield no surface and is still kept for its advance, with zero size. Another
    // glyph without a surface is dropped.
    if (rendered == nullptr) return codepoint == U' ';
    // RGBA32 fixes the byte order on any platform, which is why alpha can be read at byte 3 of
    // each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return false;
    // The box starts inverted, so a surface without ink leaves x1 below x0 and the glyph keeps
    // width 0.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
    auto alphaAt = [&](int x, int y) { return pixels[y * rgba->pitch + x * 4 + 3]; };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        // Both ends are inclusive: ink in columns 2 to 6 gives width 5 and offset 2.
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.offsetX = x0;
        out.offsetY = y0;
        out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.alpha[y * out.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool RasterizeFont(const std::filesystem::path& path, int pixelSize, FontAtlas& out) {
    if (pixelSize <= 0 || pixelSize > 256) {
        core::LogError("RasterizeFont(): pixel size must be 1..256");
        return false;
    }
    if (TTF_Init() != 0) {
        core::LogError(std::string("RasterizeFont(): TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    const std::filesystem::path file = platform::FindFont(path);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        core::LogError("RasterizeFont(): cannot open " + file.string() + ": " + TTF_GetError() +
                       " (install fonts-dejavu-core)");
        TTF_Quit();
        return false;
    }
    std::vector<GlyphBitmap> bitmaps;
    for (char32_t codepoint : AtlasCodepoints()) {
        // Skipped so that the font's missing-glyph box does not enter the atlas.
        if (!TTF_GlyphIsProvided32(font, codepoint)) continue;
        GlyphBitmap bitmap;
        if (RenderGlyph(font, codepoint, bitmap)) bitmaps.push_back(std::move(bitmap));
    }
    // Starts from an empty atlas because PackGlyphAtlas appends to the glyph list.
    out = FontAtlas{};
    out.pixelSize = static_cast<float>(pixelSize);
    out.ascent = static_cast<float>(TTF_FontAscent(font));
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    TTF_CloseFont(font);
    TTF_Quit();

    PackGlyphAtlas(bitmaps, out);
    return true;
}

}  // namespace brindle::render
