/*
 * Builds one set of tile meshes and materials per engine context and answers lookups from it.
 * Start finds a renderer, Build uploads the shapes and fills the set, and the object then destroys
 * itself. The static getters and MeshFor read the set from the context's slots, not from the
 * component, so they need a Build to have run but no living dictionary.
 */
#include "presentation/tiles/tile_data_dictionary.h"

#include "art/image.h"
#include "art/palette.h"
#include "engine/core/log.h"
#include "engine/core/slot_store.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/game_object.h"
#include "track/tile.h"

namespace brindle {

TileDataDictionary::Set& TileDataDictionary::Shared() {
    return core::ContextSlots().Get<Set>();
}

void TileDataDictionary::Reset() {
    core::ContextSlots().Drop<Set>();
}

// The reference points into the shared set, so it must not be kept across Reset. The width level
// is clamped again here because a choice can be made by hand, without ChooseEntityMesh.
const TileMesh& TileDataDictionary::MeshFor(TileMeshChoice choice) {
    const Set& set = Shared();
    switch (choice.kind) {
        case TileMeshKind::LeftTurn:
            return set.leftTurn;
        case TileMeshKind::RightTurn:
            return set.rightTurn;
        case TileMeshKind::JumpStart:
            return set.jumpStart;
        case TileMeshKind::JumpEnd:
            return set.jumpEnd;
        case TileMeshKind::JumpSingle:
            return set.jumpSingle;
        case TileMeshKind::Start:
            return set.start;
        case TileMeshKind::Narrow:
            return set.narrow[static_cast<std::size_t>(std::clamp(choice.widthLevel, 0, 3))];
        case TileMeshKind::Normal:
            break;
    }
    return set.normal;
}

bool TileDataDictionary::Build(render::Renderer& target) {
    Set& set = Shared();
    // The normal mesh's handle doubles as the built flag. Once it is valid, the sizes and
    // materials of a later dictionary are ignored until Reset.
    if (set.normal.handle.IsValid()) return false;  // a previous game scene built the set

    const glm::vec4 top = art::palette::TileTop(), sideColor = art::palette::TileSide();
    auto upload = [&](const render::MeshData& mesh, const char* what) {
        // Bounds come from the CPU data, so they are filled in even when the renderer refuses the
        // mesh. A refusal is logged and the invalid handle is stored; the build goes on.
        TileMesh result{target.CreateMesh(mesh), tile_mesh::Bounds(mesh)};
        if (!result.handle.IsValid())
            core::LogError(std::string("TileDataDictionary::Build(): the renderer refused the ") + what +
                           " mesh");
        return result;
    };
    TileMeshParameters parameters{side, roundResolution, thickness, jumpRadius, turnRadius};
    const float tip = parameters.TipRadius();
    auto slab = [&](std::array<float, 4> radii, const char* what) {
        return upload(tile_mesh::RoundedSlab(parameters, radii, top, sideColor), what);
    };

    set.tileMaterial = tileMaterial;
    set.rabbitTileMaterial = rabbitTileMaterial;
    set.markMaterial = markMaterial;
    set.rabbitMarkMaterial = rabbitMarkMaterial;
    set.normal = originalTileMesh;
    if (!set.normal.handle.IsValid()) {
        // No mesh set in the scene: a plain square slab keeps every normal tile visible.
        set.normal = upload(tile_mesh::Box(side, side, thickness, top, sideColor), "normal");
    }
    // Radii go counter-clockwise from the +x +y corner. Index 3 is therefore +x -y, the outer
    // corner of a left turn whose way out is +y, and index 2 is its mirror for a right turn. Jump
    // starts round the two +y corners, jump ends the two -y ones.
    set.leftTurn = slab({tip, tip, tip, turnRadius}, "left-turn");
    set.rightTurn = slab({tip, tip, turnRadius, tip}, "right-turn");
    set.jumpStart = slab({jumpRadius, jumpRadius, tip, tip}, "jump-start");
    set.jumpEnd = slab({tip, tip, jumpRadius, jumpRadius}, "jump-end");
    set.jumpSingle = slab({jumpRadius, jumpRadius, jumpRadius, jumpRadius}, "jump-single");
    // The array index is the width level, which is how MeshFor looks the mesh up.
    for (int level = 0; level < 4; ++level)
        set.narrow[static_cast<std::size_t>(level)] =
            upload(tile_mesh::Box(Tile::GetWidth(level), side, thickness, top, sideColor), "narrow");
    // Cream like the tops, so the tints that turn the tops into their world's colours work on them.
    for (TileMarkKind kind : {TileMarkKind::Rabbit, TileMarkKind::Narrow, TileMarkKind::End})
        set.marks[static_cast<std::size_t>(kind)] =
            upload(tile_mesh::Mark(kind, side, thickness, top), "mark");
    // Three tiles wide and long and twice as thick: 3 x 3 x 0.2 with the default sizes.
    set.start = upload(tile_mesh::Box(3.0f * side, 3.0f * side, 2.0f * thickness, art::palette::StartTile(),
                                      art::Shade(art::palette::StartTile(), 0.88f)),
                       "start");
    return true;
}

void TileDataDictionary::Start() {
    render::Renderer* target = renderer;
    if (target == nullptr) {
        if (render::RenderSystem* system = render::RenderSystem::For(Manager()))
            target = &system->CurrentRenderer();
    }
    if (target == nullptr) {
        core::LogError(
            "TileDataDictionary::Start(): no renderer to upload the tile meshes to; set `renderer`");
    } else {
        Build(*target);
    }
    // Runs even when no renderer was found.
    Object().Destroy();
}

}  // namespace brindle
