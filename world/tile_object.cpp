/*
 * Ties a pooled scene object to one tile: LinkTile places, turns and sizes it, and the tile's
 * removal event leads to Remove, which resets it and sends it back to its pool.
 */
#include "world/tile_object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "world/object_pool.h"

namespace brindle {
namespace {

// The rotation about z that turns local up (0, 1) onto `direction`.
glm::quat UpAlong(glm::vec2 direction) {
    // Direction (1, 0) gives atan2(-1, 0), or -90 degrees, turning up to the right. The vector's
    // length doesn't matter.
    const float angle = std::atan2(-direction.x, direction.y);
    return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

void TileObject::Awake() {
    _poolableObject = Object().GetComponent<PoolableObject>();
    if (collider == nullptr) collider = Object().GetComponent<physics::BoxCollider2D>();
}

// Deactivation alone unlinks the tile without emitting OnTileRemoved; only Remove does that.
void TileObject::OnDisable() {
    _removeObserver.Dispose();
    _linkedTile.SetValue(nullptr);
}

int TileObject::Id() const {
    const Tile* tile = _linkedTile.Value();
    return tile ? tile->Id : 0;
}

TileType TileObject::Type() const {
    const Tile* tile = _linkedTile.Value();
    return tile ? tile->Type : TileType::Normal;
}

glm::vec2 TileObject::ColliderSizeFor(const Tile& tile) const {
    if (tile.Type != TileType::Start) return tileColliderSize;
    // A tile scale of 1.5 stretches a 3 by 3 area to 4.5 by 4.5, while 0.8 leaves it at 3 by 3.
    const float stretch = startAreaFollowsTileScale ? std::max(1.0f, tile.Scale) : 1.0f;
    return startColliderSize * stretch;
}

void TileObject::LinkTile(Tile& tile) {
    _removeObserver.Dispose();
    scene::Transform& transform = GetTransform();
    transform.SetRotation(UpAlong(tile.Direction));
    transform.SetPosition({tile.Position.x, tile.Position.y, 0.0f});
    _linkedTile.SetValue(&tile);
    if (collider != nullptr) collider->size = ColliderSizeFor(tile);
    if (tile.Type != TileType::Start) {
        transform.SetLocalScale(glm::vec3(tile.Scale));
    } else {
        transform.SetLocalScale(glm::vec3(1.0f));
    }
    // Subscribers here see the final collider size and scale; those of LinkedTile are notified
    // before both are set.
    _onTileLinked.OnNext(&tile);
    _removeObserver = tile.OnRemove().Subscribe([this](const rx::Unit&) { Remove(); });
}

void TileObject::Align(scene::Transform& other) const {
    const scene::Transform& transform = GetTransform();
    other.SetPosition(transform.Position());
    other.SetRotation(transform.Rotation());
}

void TileObject::Remove() {
    scene::Transform& transform = GetTransform();
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    // Unlinked before the event, so its subscribers read Id() as 0, though the object still stands
    // at the tile's position until the pool parks it.
    _linkedTile.SetValue(nullptr);
    _onTileRemoved.OnNext(rx::Unit{});
    _removeObserver.Dispose();
    if (_poolableObject != nullptr) _poolableObject->ReturnToPool();
}

}  // namespace brindle
