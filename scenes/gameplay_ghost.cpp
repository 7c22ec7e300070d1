#include "scenes/gameplay_ghost.h"

#include <glm/vec4.hpp>

#include "engine/scene/game_object.h"
#include "engine/vcam/camera_brain.h"
#include "presentation/camera/camera_rig.h"
#include "presentation/player/runner_look.h"
#include "replay/ghost_run.h"
#include "scenes/gameplay_scene.h"
#include "scenes/persistent_world.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// A pale blue and well see-through, so it reads as a presence on the track and never as a second
// runner to follow; the player's own runner stays the one solid figure.
constexpr glm::vec4 GhostTint{0.72f, 0.86f, 1.0f, 0.42f};

// ---------------------------------------------------------------------------------------------

GhostScenes Simulation() {
    GhostScenes scenes;
    scenes.world = [](scene::Scene& scene) {
        PersistentWorldSettings settings;
        settings.sound = false;
        BuildPersistentWorld(scene, settings);
    };
    scenes.run = [](scene::Scene& scene) { BuildRunSimulation(scene); };
    scenes.worldFillFrames = PersistentWorldFillFrames;
    return scenes;
}

}  // namespace

GhostRun& AddGamePlayGhost(scene::Scene& scene, const CameraRig& cameras, const art::ArtLibrary* art) {
    scene::GameObject& object = scene.CreateObject("Ghost");
    auto& ghost = object.AddComponent<GhostRun>(Simulation());
    if (art != nullptr) {
        scene::Transform* camera = cameras.brain != nullptr ? &cameras.brain->GetTransform() : nullptr;
        (void)BuildGhostVisual(object, RunnerLook::From(art), ghost.Pose(), camera, GhostTint);
    }
    return ghost;
}

}  // namespace brindle
