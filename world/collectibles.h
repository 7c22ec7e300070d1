#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle {

class Interactable;
class ObjectPool;
class PoolableObject;
class TileObject;

// What the three collectibles share: their Interactable and PoolableObject (set in the scene, or
// found on the object), a return to the pool when their tile leaves the track, and subscriptions
// that all end when the object goes back to its pool.
class Collectible : public scene::Component {
public:
    Interactable* interactable = nullptr;
    PoolableObject* poolable = nullptr;

    // Returns this object to its pool when the tile linked to `tileObject` is removed.
    void LinkTileObject(TileObject& tileObject);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Subscribes to the interactable; called on every activation.
    virtual void Watch(Interactable& source) = 0;
    void ReturnToPool();

    rx::Lifetime _returningObserver;
};

// One of a stage's three stars; collected on the first touch.
class StarObject : public Collectible {
public:
    int Level = 0;
    int Index = 0;  // among the stage's star tiles, in track order
    // The next tile is a turn or a jump: the player looks there for its tap marker.
    bool BeforeTap = false;

protected:
    void Watch(Interactable& source) override;
};

// A gem piece on a plain normal tile; collected on the first touch.
class GemObject : public Collectible {
public:
    int Level = 0;

protected:
    void Watch(Interactable& source) override;
};

// Switches the runner into rabbit mode on every touch; never consumed.
class RabbitTile : public Collectible {
protected:
    void Watch(Interactable& source) override;
};

// ---- generators (scene components of the game-play scene) ----

class StarGenerator : public scene::Component {
public:
    void Generate(int level, std::span<TileObject* const> stars);

protected:
    void Awake() override;

private:
    ObjectPool* _starObjectPool = nullptr;
};

class RabbitGenerator : public scene::Component {
public:
    void Generate(std::span<TileObject* const> rabbits);

protected:
    void Awake() override;

private:
    ObjectPool* _rabbitObjectPool = nullptr;
};

// Places a gem piece on every plain normal tile and sets the stage's gem objective: in the calling
// frame, or one piece per frame with the objective in the frame after the last piece. Disabling the
// generator stops pending placements and sets no objective for them. The objective counts the pieces
// actually placed, so a pool that ran dry cannot make the crown unreachable.
class GemGenerator : public scene::Component {
public:
    void Generate(int level, std::span<TileObject* const> normalTiles, bool async);
    void GenerateOverFrames(int level, std::span<TileObject* const> normalTiles);
    void GenerateNewGemOnTile(int level, TileObject& tile);

    std::size_t PendingCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // A background placement; the tiles are copied so the map generator may parse on meanwhile.
    struct Job {
        int level = 0;
        std::vector<TileObject*> tiles;
        std::size_t next = 0;
        int placed = 0;
        long long lastFrame = 0;
        bool active = false;
    };

    // False when the pool handed out nothing.
    bool PlaceGem(int level, TileObject& tile);

    ObjectPool* _gemObjectPool = nullptr;
    std::vector<Job> _jobs;
};

}  // namespace brindle
