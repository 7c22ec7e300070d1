/*
 * Picks a sprite for each linked tile and copies its texture and region to the object's
 * SpriteRenderer, switching the renderer off when there is none. SelectSprite decides through
 * ChooseSprite and also changes the transform, so calling it is more than a lookup. Rotation is
 * written for turn kinds only and otherwise stays as it was until OnDisable resets it.
 */
#include "presentation/tiles/tile_renderer.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "world/tile_object.h"

namespace brindle {

namespace {

// The rotation about z that turns local up onto `up`.
glm::quat UpAlong(glm::vec2 up) {
    // Rotating (0, 1) by t gives (-sin t, cos t), hence these arguments: up (1, 0) yields -90
    // degrees.
    return glm::angleAxis(std::atan2(-up.x, up.y), glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

void TileRenderer::Start() {
    _spriteRenderer = Object().GetComponent<render::SpriteRenderer>();
    if (tileObject == nullptr) tileObject = Object().GetComponent<TileObject>();
    if (tileObject == nullptr) return;
    Lifetime().Add(tileObject->LinkedTile().Subscribe([this](Tile* tile) {
        // Called ahead of the null check because it also applies width and rotation, which do not
        // depend on a sprite renderer.
        const TileSprite* sprite = SelectSprite(tile);
        if (_spriteRenderer == nullptr) return;
        _spriteRenderer->SetEnabled(sprite != nullptr);
        if (sprite != nullptr) {
            _spriteRenderer->texture = sprite->texture;
            _spriteRenderer->region = sprite->uvRect;
        }
    }));
}

void TileRenderer::OnDisable() {
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

const TileSprite* TileRenderer::SelectSprite(const Tile* tile) {
    const TileSpriteKind kind = ChooseSprite(tile);
    if (tile != nullptr) {
        scene::Transform& transform = GetTransform();
        glm::vec3 scale = transform.LocalScale();
        scale.x = tile->Width();
        transform.SetLocalScale(scale);
        // Left takes Direction turned 90 degrees clockwise as its up, Right the opposite:
        // Direction (0, 1) gives (1, 0) and (-1, 0).
        if (kind == TileSpriteKind::Left)
            transform.SetRotation(UpAlong({tile->Direction.y, -tile->Direction.x}));
        if (kind == TileSpriteKind::Right)
            transform.SetRotation(UpAlong({-tile->Direction.y, tile->Direction.x}));
    }
    // Checked after the transform work, so the object is scaled and turned even with no sprite
    // set.
    if (tileSpriteSet == nullptr) return nullptr;
    switch (kind) {
        case TileSpriteKind::None:
            return nullptr;
        case TileSpriteKind::Start:
            return &tileSpriteSet->start;
        case TileSpriteKind::JumpSingle:
            return &tileSpriteSet->jumpSingle;
        case TileSpriteKind::JumpStart:
            return &tileSpriteSet->jumpStart;
        case TileSpriteKind::JumpEnd:
            return &tileSpriteSet->jumpEnd;
        case TileSpriteKind::Left:
            return &tileSpriteSet->left;
        case TileSpriteKind::Right:
            return &tileSpriteSet->right;
        case TileSpriteKind::End:
            return &tileSpriteSet->end;
        case TileSpriteKind::Normal:
            break;
    }
    return &tileSpriteSet->normal;
}

}  // namespace brindle
