#pragma once

#include "engine/scene/component.h"
#include "presentation/tiles/tile_mesh_choice.h"
#include "presentation/tiles/tile_sprite_set.h"
#include "track/tile.h"

namespace brindle {

namespace render {
class SpriteRenderer;
}
class TileObject;

// Shows the tile as a flat sprite (the sprite presenter).
class TileRenderer : public scene::Component {
public:
    // Set in the scene; the object's own TileObject when none.
    TileObject* tileObject = nullptr;
    const TileSpriteSet* tileSpriteSet = nullptr;

    // Also sets the object's x scale to the tile's width and turns turn tiles to their entry
    // direction. Null for no sprite (an Empty tile).
    const TileSprite* SelectSprite(const Tile* tile);

protected:
    void Start() override;
    void OnDisable() override;

private:
    render::SpriteRenderer* _spriteRenderer = nullptr;
};

}  // namespace brindle
