#pragma once

#include "engine/scene/scene.h"

namespace brindle::physics {
class PhysicsScene;
}
namespace brindle::render {
class Renderer;
}
namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

// What the persistent world is built against.
struct PersistentWorldSettings {
    // Placeholder art for the art tables is created here; none leaves the tables with none handles.
    render::Renderer* renderer = nullptr;
    // The physics of the colliders on pooled copies; none means PhysicsScene::Main().
    physics::PhysicsScene* physics = nullptr;
    // The uploaded art; when given, the art tables and the track's looks come from it.
    const art::ArtLibrary* art = nullptr;
    // The music and the sounds every screen shares; a simulation heard nowhere leaves them out.
    bool sound = true;
};

// The objects every run needs and that outlive the game-play scene: the pools "Tile", "Tap", "Star",
// "Rabbit" and "Gem" with their templates, and the per-gimmick art tables. Every value set in the
// scene for them is in persistent_world.cpp.
void BuildPersistentWorld(scene::Scene& scene, const PersistentWorldSettings& settings);

// Frames after the world is built until every pool holds its preload (one copy a frame).
inline constexpr int PersistentWorldFillFrames = 260;

// The radius of a star's trigger, in world units.
float StarTriggerRadius();

// The start gate, for the game-play scene's StartTileManager; with `art` it shows its portal picture
// and stage number.
scene::Template MakeGateTemplate(render::Renderer* renderer, const art::ArtLibrary* art = nullptr);

// The engine layer of the track's colliders (tile objects and collectibles).
inline constexpr int TrackLayer = 8;

}  // namespace brindle
