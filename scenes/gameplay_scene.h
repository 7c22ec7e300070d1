#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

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

inline constexpr const char* GamePlaySceneName = "GamePlay";

// What the game-play scene is built against.
struct GamePlaySettings {
    // The gates' portal materials; none headless.
    render::Renderer* renderer = nullptr;
    // The runner's body and trigger; none means PhysicsScene::Main().
    physics::PhysicsScene* physics = nullptr;
    // The uploaded art: the track's materials; none builds the tile meshes with none materials.
    const art::ArtLibrary* art = nullptr;
};

// Everything of one run: the runner with its driver, stepping, removal, death and stage components,
// the map generator with its collectible generators and start tile manager, and the star saver.
// Load it after the persistent world, whose pools the generators look up. Every value set in the
// scene is at the top of gameplay_scene.cpp.
void BuildGamePlay(scene::Scene& scene, const GamePlaySettings& settings);

// The run alone, for a simulation that draws nothing and keeps nothing (the ghost's): the runner with
// its driver, stepping, removal, death and stage components, and the map with its tiles and rabbit
// tiles, on PhysicsScene::Main().
void BuildRunSimulation(scene::Scene& scene);

// How near the runner's centre has to pass a star's to collect it: the two triggers' radii.
float StarPickupDistance();

// Registers "GamePlay" so the flow can load it by name. `settings` are copied.
void RegisterGamePlay(scene::SceneManager& scenes, const GamePlaySettings& settings);

}  // namespace brindle
