#pragma once

#include <glm/vec2.hpp>

#include "engine/physics/scene_bridge.h"
#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "track/tile.h"

namespace brindle {

class PoolableObject;

// A tile's presence in the scene: placed and turned along the tile, a trigger collider that the
// stepping controller sees, and the link that returns the object to its pool when the tile leaves.
class TileObject : public scene::Component {
public:
    // Set in the scene (see scenes/persistent_world.cpp for the values and why).
    physics::BoxCollider2D* collider = nullptr;  // found on the object when not set
    glm::vec2 startColliderSize{3.0f, 3.0f};     // local units; a start tile keeps scale 1
    glm::vec2 tileColliderSize{1.0f, 1.0f};      // local units, scaled with the tile
    // Grows a start tile's area with its stage's tile scale when that is above 1, so the area meets
    // the previous stage's end tile and its own first tile without a seam.
    bool startAreaFollowsTileScale = true;

    const rx::ReadOnlyReactiveProperty<Tile*>& LinkedTile() const { return _linkedTile.AsReadOnly(); }
    // The linked tile's id and type; 0 and Normal while nothing is linked.
    int Id() const;
    TileType Type() const;

    // OnTileLinked emits the tile after each link; OnTileRemoved emits when the tile leaves.
    rx::Observable<Tile*> OnTileLinked() const { return _onTileLinked.AsObservable(); }
    rx::Observable<rx::Unit> OnTileRemoved() const { return _onTileRemoved.AsObservable(); }

    void LinkTile(Tile& tile);
    // Gives `other` this object's world position and rotation.
    void Align(scene::Transform& other) const;
    // Unlinks and goes back to the pool.
    void Remove();

    // The collider size LinkTile picks for `tile`, in local units.
    glm::vec2 ColliderSizeFor(const Tile& tile) const;

protected:
    void Awake() override;
    // Parked by anyone: nothing of this use may call back later.
    void OnDisable() override;

private:
    rx::ReactiveProperty<Tile*> _linkedTile{nullptr};
    PoolableObject* _poolableObject = nullptr;
    rx::Subject<Tile*> _onTileLinked;
    rx::Subject<rx::Unit> _onTileRemoved;
    rx::Subscription _removeObserver;
};

}  // namespace brindle
