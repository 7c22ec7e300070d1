#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr const char* PersistentFlowSceneName = "PersistentFlow";

// The flow of runs that outlives the game-play scene: the game starter with its screen wipe, the
// game-play scene handler, the turtle items, and the rewarded-video manager with its adapter, reward
// handler and overlay. Every value set in the scene is at the top of persistent_flow.cpp; the
// advertising values come from AdsConfiguration::Deployment().
// With `art`, the video overlay has the game's rounded buttons and frame.
void BuildPersistentFlow(scene::Scene& scene, const art::ArtLibrary* art = nullptr);
void RegisterPersistentFlow(scene::SceneManager& scenes, const art::ArtLibrary* art = nullptr);

}  // namespace brindle
