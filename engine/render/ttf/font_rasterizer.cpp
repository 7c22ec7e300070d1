#include "engine/render/ttf/font_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/install_layout.h"

namespace brindle::render {
namespace {

struct Bitmap {
    char32_t codepoint = 0;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    float advance = 0.0f;
    std::vector<std::uint8_t> alpha;
    int atlasX = 0, atlasY = 0;
};

std::vector<char32_t> Codepoints() {
    std::vector<char32_t> list;
    for (char32_t c = 32; c < 127; ++c) list.push_back(c);
    for (char32_t c = 160; c < 256; ++c) list.push_back(c);
    for (char32_t c :
         {U'\u2022', U'\u2026', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\u2606'})
        list.push_back(c);
    return list;
}

// Renders one glyph and trims it to its inked box; the offset keeps it where the font placed it.
bool RenderGlyph(TTF_Font* font, char32_t codepoint, Bitmap& out) {
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out.codepoint = codepoint;
    out.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return codepoint == U' ';
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return false;
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    auto alphaAt = [&](int x, int y) { return pixels[y * rgba->pitch + x * 4 + 3]; };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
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
    std::vector<Bitmap> bitmaps;
    for (char32_t codepoint : Codepoints()) {
        if (!TTF_GlyphIsProvided32(font, codepoint)) continue;
        Bitmap bitmap;
        if (RenderGlyph(font, codepoint, bitmap)) bitmaps.push_back(std::move(bitmap));
    }
    out = FontAtlas{};
    out.pixelSize = static_cast<float>(pixelSize);
    out.ascent = static_cast<float>(TTF_FontAscent(font));
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    TTF_CloseFont(font);
    TTF_Quit();

    // Shelf packing with a pixel of padding so linear filtering never bleeds into a neighbour.
    constexpr int AtlasWidth = 512, Padding = 1;
    int x = Padding, y = Padding, shelf = 0;
    for (Bitmap& bitmap : bitmaps) {
        if (bitmap.width == 0) continue;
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
    int height = 64;
    while (height < y + shelf + Padding) height *= 2;

    TextureDesc& texture = out.texture;
    texture.width = AtlasWidth;
    texture.height = height;
    texture.filter = TextureFilter::Linear;
    texture.pixels.assign(static_cast<std::size_t>(AtlasWidth) * height * 4, 0);
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4)
        texture.pixels[i] = texture.pixels[i + 1] = texture.pixels[i + 2] = 255;
    for (const Bitmap& bitmap : bitmaps) {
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
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    return true;
}

}  // namespace brindle::render
