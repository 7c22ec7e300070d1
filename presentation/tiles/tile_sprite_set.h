#pragma once

#include <glm/vec4.hpp>

#include "engine/render/handles.h"

namespace brindle {

// A picture for the flat tile presenter.
struct TileSprite {
    render::TextureHandle texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// The flat tile pictures, each set in the asset.
struct TileSpriteSet {
    TileSprite start, normal, jumpSingle, jumpStart, jumpEnd, left, right, end;
};

}  // namespace brindle
