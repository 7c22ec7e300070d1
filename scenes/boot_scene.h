#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/boot_loader.h"

namespace brindle::render {
class Renderer;
}
namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

inline constexpr const char* BootSceneName = "Boot";
inline constexpr const char* CacheSceneName = "Cache";

// The chunks the boot scene loads, in order; scenes not registered (yet) are skipped with a warning.
std::vector<SceneChunk> DefaultBootChunks();

// The boot scene: the loading screen, the initial setup and the boot loader, which brings up the
// persistent scenes and then unloads this scene.
void BuildBootScene(scene::Scene& scene, std::vector<SceneChunk> sceneChunks);
// Loaded and unloaded at once during boot: works out the track of the stage a run starts on, so
// the first start does not pay for it.
void BuildCacheScene(scene::Scene& scene);

// Registers every scene of start-up under its name ("PersistentWorld", "PersistentFlow", "GamePlay",
// "Menus", "GameOver", "Cache", "Boot"); then LoadAdditive(BootSceneName) starts the game.
// `art`, when given, is the uploaded art the scenes draw with (it must outlive them).
void RegisterStartupScenes(scene::SceneManager& scenes, render::Renderer* renderer,
                           const art::ArtLibrary* art = nullptr);

}  // namespace brindle
