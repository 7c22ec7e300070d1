#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "art/background_meshes.h"
#include "art/mesh_material_pair.h"
#include "art/sprite_sheet.h"
#include "engine/render/renderer.h"
#include "generation/level_gimmick.h"

namespace brindle::art {

enum class Sheet { Runner, Costumes, Smoke, Items, Markers, StageButtons, Ui, Gems, ItemButtons };
inline constexpr int SheetCount = 9;

// Every picture and mesh of the game on the CPU, drawn from fixed seeds: building it twice gives
// the same bytes, and the game's random generator is never touched.
struct ArtSet {
    std::array<SpriteSheet, SheetCount> sheets;
    std::array<render::TextureDesc, 7> plains;  // by gimmick value
    std::array<render::TextureDesc, 7> highContrastPlains;
    std::array<render::TextureDesc, 7> portals;  // by gimmick value
    std::array<std::vector<BackgroundMesh>, 7> backgroundMeshes;

    static ArtSet Build();
    const SpriteSheet& Of(Sheet sheet) const { return sheets[static_cast<int>(sheet)]; }
};

// A region of an uploaded sheet, ready for a sprite or a canvas image.
struct SpriteRef {
    render::TextureHandle texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    int width = 0, height = 0;  // in texture pixels

    bool IsValid() const { return texture.IsValid(); }
};

// The art uploaded through the renderer interface once at start-up; hands out the handles the
// scene builders set into their components and tables.
class ArtLibrary {
public:
    // Builds and uploads everything; false (logged) when the renderer refused a resource.
    bool Load(render::Renderer& renderer);
    // Destroys what Load created. Call before the renderer goes away; the destructor does not,
    // since the library may outlive it.
    void Release();
    bool IsLoaded() const { return _renderer != nullptr; }

    // None (logged) for an unknown region.
    SpriteRef Sprite(Sheet sheet, std::string_view region) const;
    render::TextureHandle SheetTexture(Sheet sheet) const { return _sheetTextures[static_cast<int>(sheet)]; }

    // Gimmick values outside the enumeration answer Basic, as the art tables do.
    render::TextureHandle PlainTexture(LevelGimmick::Gimmick gimmick) const;
    // The ground of the high-contrast track.
    render::TextureHandle HighContrastPlainTexture(LevelGimmick::Gimmick gimmick) const;
    render::TextureHandle PortalTexture(LevelGimmick::Gimmick gimmick) const;
    SpriteRef ButtonSprite(LevelGimmick::Gimmick gimmick) const;
    SpriteRef LockedButtonSprite() const { return Sprite(Sheet::StageButtons, "button_locked"); }
    const std::vector<MeshMaterialPair>& BackgroundObjects(LevelGimmick::Gimmick gimmick) const;

    // Lit, vertex-coloured: the track's two looks and the background objects.
    render::MaterialHandle TileMaterial() const { return _tileMaterial; }
    render::MaterialHandle RabbitTileMaterial() const { return _rabbitTileMaterial; }
    render::MaterialHandle BackgroundMaterial() const { return _backgroundMaterial; }
    // The marks the high-contrast track draws on its special tiles, one for marks on track-coloured
    // tiles and one for marks on rabbit tiles (each tinted to its world).
    render::MaterialHandle TileMarkMaterial() const { return _tileMarkMaterial; }
    render::MaterialHandle RabbitTileMarkMaterial() const { return _rabbitTileMarkMaterial; }

private:
    static int Index(LevelGimmick::Gimmick gimmick);

    render::Renderer* _renderer = nullptr;
    ArtSet _set;
    std::array<render::TextureHandle, SheetCount> _sheetTextures{};
    std::array<render::TextureHandle, 7> _plains{};
    std::array<render::TextureHandle, 7> _highContrastPlains{};
    std::array<render::TextureHandle, 7> _portals{};
    std::array<std::vector<MeshMaterialPair>, 7> _objects{};
    std::vector<render::MeshHandle> _meshes;
    render::MaterialHandle _tileMaterial;
    render::MaterialHandle _rabbitTileMaterial;
    render::MaterialHandle _backgroundMaterial;
    render::MaterialHandle _tileMarkMaterial;
    render::MaterialHandle _rabbitTileMarkMaterial;
};

}  // namespace brindle::art
