#pragma once

#include <array>
#include <glm/vec4.hpp>

#include "art/art_library.h"
#include "art/sprites.h"

namespace brindle::render {
class Animator;
class LineRenderer;
class MeshRenderer;
class Renderer;
class SpriteRenderer;
}  // namespace brindle::render
namespace brindle::scene {
class GameObject;
class Transform;
}  // namespace brindle::scene
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

class PlayerObject;
class PlayerRenderer_Sprite;
class RabbitRenderer;
class SmokeAnimationPlayer;
class TapRenderer;
class TileStepLine;
class TileStepRenderer;
class TurtleRenderer;
class GhostLook;
struct GhostPose;

// The runner's pictures. Without art every picture is none and the sprites draw plain quads, which
// keeps headless runs and tests independent of the art build.
struct RunnerLook {
    std::array<art::SpriteRef, art::regions::RunFrames> backRun{}, sideRun{};
    art::SpriteRef backJump, backFall, sideJump, sideFall;
    art::SpriteRef rabbitBack, rabbitSide, turtleBack, turtleSide;
    std::array<art::SpriteRef, art::regions::SmokeFrames> smoke{};
    art::SpriteRef shadow;

    static RunnerLook From(const art::ArtLibrary* art);
};

// What BuildRunnerVisual made, for the scene builder and tests.
struct RunnerVisual {
    scene::GameObject* visual = nullptr;  // hops; carries the presenter
    PlayerRenderer_Sprite* renderer = nullptr;
    render::Animator* animator = nullptr;
    render::SpriteRenderer* sprite = nullptr;
    SmokeAnimationPlayer* smoke = nullptr;
    RabbitRenderer* rabbit = nullptr;
    TurtleRenderer* turtle = nullptr;
    TileStepRenderer* shadow = nullptr;
    TileStepLine* dropLine = nullptr;
};

// The states of the runner's animator, in the order they are added.
enum class RunnerState { BackRun, SideRun, BackJump, SideJump, BackFall, SideFall };

// Puts the runner's look under the runner's object: the hopping visual with the camera-facing sprite,
// its animator, the costume overlays with the smoke puff, the shadow and the drop line. `camera` is the
// camera the runner faces (none: it keeps the scene's orientation).
RunnerVisual BuildRunnerVisual(PlayerObject& runner, const RunnerLook& look, scene::Transform* camera,
                               tween::TweenManager* tweens = nullptr);

// The ghost runner's picture as a new object of `scene`: Ghost (placed by the pose) > Visual (hops) >
// Facing > Sprite, with the runner's animations, tinted `tint` (its alpha the ghost's at full
// opacity). Touches nothing but its own objects.
GhostLook& BuildGhostVisual(scene::GameObject& ghost, const RunnerLook& look, const GhostPose& pose,
                            scene::Transform* camera, glm::vec4 tint);

// How long after a costume change the smoke covers the runner: the change shows then, and its puff
// is heard.
float SmokeCoverSeconds();

// The tap marker's pictures and plate.
struct MarkerLook {
    render::MeshHandle plateMesh;
    render::MaterialHandle plateMaterial;
    art::SpriteRef left, right, jump;

    // With a renderer, the plate's disc mesh and transparent material are made in it once per call.
    static MarkerLook Make(render::Renderer* renderer, const art::ArtLibrary* art);
};

// Adds the marker's plate, arrow and TapRenderer under a tap marker's root (which carries TapObject).
TapRenderer& AddTapMarkerLook(scene::GameObject& tapRoot, const MarkerLook& look,
                              tween::TweenManager* tweens = nullptr);

}  // namespace brindle
