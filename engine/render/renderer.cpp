/*
 * Implements the font side of the renderer on top of the backend's texture calls, giving each font
 * a texture of its own.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"

namespace brindle::render {

FontHandle Renderer::CreateFont(FontAtlas atlas) {
    if (atlas.pixelSize <= 0.0f || atlas.glyphs.empty()) {
        core::LogError("Renderer::CreateFont(): the atlas has no glyphs; rasterise the font first");
        return {};
    }
    FontEntry entry;
    // Must run before the move and the pixel release below, because the backend needs the pixels
    // here.
    entry.texture = CreateTexture(atlas.texture);
    if (!entry.texture.IsValid()) return {};
    entry.atlas = std::move(atlas);
    // Layout needs only the glyphs and the atlas's size; the backend holds the pixels.
    std::vector<std::uint8_t>().swap(entry.atlas.texture.pixels);
    return _fonts.Add(std::move(entry));
}

const FontAtlas* Renderer::FindFont(FontHandle font) const {
    const FontEntry* entry = FindFontEntry(font);
    return entry != nullptr ? &entry->atlas : nullptr;
}

void Renderer::DestroyFont(FontHandle font) {
    // Looks the handle up directly instead of through FindFontEntry, so a none handle cannot
    // destroy the default font. The texture goes first, while the entry can still be read.
    if (const FontEntry* entry = _fonts.Find(font)) {
        DestroyTexture(entry->texture);
        _fonts.Remove(font);
    }
}

glm::vec2 Renderer::MeasureText(FontHandle font, std::string_view text, float size) const {
    const FontAtlas* atlas = FindFont(font);
    return atlas != nullptr ? render::MeasureText(*atlas, text, size) : glm::vec2(0.0f);
}

}  // namespace brindle::render
