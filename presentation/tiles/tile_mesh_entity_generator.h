#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/entities/world.h"
#include "engine/scene/component.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "track/tile.h"

namespace brindle {

class TileObject;

// Draws its tile object's tile as one entity of the default entity world, made when the tile is
// linked and destroyed when it is removed. The entity is placed once and does not follow the object.
// With the high-contrast track on when the tile is linked, a special tile gets a second entity, its
// mark, placed and removed with it.
class TileMeshEntityGenerator : public scene::Component {
public:
    // Set in the scene; the object's own TileObject when none.
    TileObject* tileObject = nullptr;

    static const TileMesh& GetMesh(const Tile& tile);
    // The entity's scale across the track and along it, at rest.
    static glm::vec2 FlatScale(const Tile& tile) {
        return {tile.Scale * _originalScale.x, tile.Scale * _originalScale.y};
    }
    void GenerateEntity(const Tile& tile);
    void DestroyEntity();
    entities::Entity CurrentEntity() const { return _entity; }
    // The high-contrast mark over the tile, while one is shown.
    entities::Entity CurrentMark() const { return _mark; }

    static bool PrevTileEmpty(const Tile& tile) { return brindle::PrevTileEmpty(tile); }
    static bool NextTileEmpty(const Tile& tile) { return brindle::NextTileEmpty(tile); }

protected:
    void Awake() override;
    // A scene torn down without removing its tiles must not leave entities in the shared world.
    void OnDestroy() override;

private:
    static constexpr glm::vec3 _originalScale{0.95f, 0.95f, 0.1f};

    entities::Entity _entity;
    entities::Entity _mark;
    entities::World* _world = nullptr;  // the one _entity and _mark live in
};

}  // namespace brindle
