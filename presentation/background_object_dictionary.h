#pragma once

#include <array>
#include <glm/vec4.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "art/mesh_material_pair.h"
#include "engine/render/handles.h"
#include "engine/scene/component.h"
#include "generation/level_gimmick.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

// The per-gimmick art: background objects, ground and portal textures and the stage-button sprite.
// The component fills the game session's tables when it is created; lookups of a gimmick without an entry
// of its own (values outside the enumeration included) answer the Basic entry.
class BackgroundObjectDictionary : public scene::Component {
public:
    using Gimmick = LevelGimmick::Gimmick;

    // A picture cut from a texture.
    struct SpriteAsset {
        render::TextureHandle texture;
        glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    };

    struct BackgroundData {
        Gimmick gimmick = Gimmick::Basic;
        std::vector<MeshMaterialPair> objectList;
        SpriteAsset plainSprite;
        SpriteAsset highContrastPlainSprite;  // none: the plain one serves
        SpriteAsset portalSprite;
        SpriteAsset buttonSprite;
    };

    // Set in the scene: one entry per gimmick.
    std::vector<BackgroundData> backgroundData;

    // A uniformly drawn entry of the gimmick's object list. Always one draw from the engine generator,
    // so the sequence of later draws does not depend on how much art a gimmick has; a gimmick without
    // objects answers none.
    static MeshMaterialPair GetRandomMeshMaterial(Gimmick gimmick);
    static render::TextureHandle GetTexture(Gimmick gimmick);
    // The ground for the high-contrast track (the plain one when the entry has none).
    static render::TextureHandle GetHighContrastTexture(Gimmick gimmick);
    static render::TextureHandle GetPortalTexture(Gimmick gimmick);
    static SpriteAsset GetButtonSprite(Gimmick gimmick);
    static bool IsReady();

    // One entry per gimmick, drawn from the art library.
    static std::vector<BackgroundData> DataFrom(const art::ArtLibrary& art);

    // Empties the tables, as in a fresh process. For tests.
    static void Reset();

protected:
    void Awake() override;
};

}  // namespace brindle
