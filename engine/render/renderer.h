#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/resource_table.h"
#include "engine/render/texture.h"

namespace brindle::render {

// What the last Render() drew. Items count what was submitted and visible to some camera;
// drawCalls is what the backend issued (the GL backend; the null backend issues none).
struct FrameStats {
    int drawCalls = 0;
    int cameras = 0;
    int meshDraws = 0;
    int batches = 0;
    int instances = 0;
    int sprites = 0;
    int lines = 0;
    int texts = 0;
    int canvasImages = 0;
    int canvasTexts = 0;
    int clips = 0;
    int masks = 0;
    int rejected = 0;    // items naming a missing or destroyed resource, skipped
    int unbalanced = 0;  // pops without a push, and pushes left open at the end
};

// The renderer interface. Resources are created once and named by handles; a frame is drawn
// from a Frame. Materials and fonts are kept here, so every backend treats them alike.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Invalid input (bad indices, a wrong pixel count) is logged and gives a none handle.
    virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    virtual TextureHandle CreateTexture(const TextureDesc& texture) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    MaterialHandle CreateMaterial(const MaterialDesc& material) {
        Touch();
        return _materials.Add(material);
    }
    // Changes show from the next frame on. Ask again for every edit and do not keep the pointer:
    // the asking is what tells an idle window that its picture changed.
    MaterialDesc* EditMaterial(MaterialHandle material) {
        Touch();
        return _materials.Find(material);
    }
    const MaterialDesc* FindMaterial(MaterialHandle material) const { return _materials.Find(material); }
    void DestroyMaterial(MaterialHandle material) {
        Touch();
        _materials.Remove(material);
    }

    // Takes the atlas and uploads its texture.
    FontHandle CreateFont(FontAtlas atlas);
    const FontAtlas* FindFont(FontHandle font) const;
    void DestroyFont(FontHandle font);
    glm::vec2 MeasureText(FontHandle font, std::string_view text, float size) const;
    // Texts that name no font are drawn and measured with this one (the game's UI font).
    void SetDefaultFont(FontHandle font) {
        Touch();
        _defaultFont = font;
    }

    virtual void Render(const Frame& frame) = 0;
    // Writes the last drawn frame as a PNG; false (logged) when the backend cannot.
    virtual bool Screenshot(const std::filesystem::path& path) = 0;

    const FrameStats& Stats() const { return _stats; }
    void SetDrawableSize(int width, int height) {
        Touch();
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }
    // Moves on every change to what a frame's handles mean (resources made, edited or destroyed,
    // the default font, the drawable size): the same frame at the same version is the same picture.
    std::uint64_t ContentVersion() const { return _contentVersion; }
    int DrawableWidth() const { return _width; }
    int DrawableHeight() const { return _height; }

protected:
    void Touch() { ++_contentVersion; }

    struct FontEntry {
        FontAtlas atlas;
        TextureHandle texture;
    };
    const FontEntry* FindFontEntry(FontHandle font) const {
        return _fonts.Find(font.IsValid() ? font : _defaultFont);
    }

    FrameStats _stats;
    int _width = 1;
    int _height = 1;

private:
    ResourceTable<MaterialHandle, MaterialDesc> _materials;
    ResourceTable<FontHandle, FontEntry> _fonts;
    FontHandle _defaultFont;
    std::uint64_t _contentVersion = 0;
};

}  // namespace brindle::render
