/*
 * Assembles the object trees and components that draw the runner, its ghost and the tap markers.
 * RunnerLook::From and MarkerLook::Make gather the pictures first, and the Build and Add functions
 * then hang sprites, animators and presenters under a given object and wire them together with
 * plain pointers. The runner and the ghost share one animator state machine, built by
 * AddRunnerStates, so both react to the same three flags. After assembly the presenters do the
 * work, and nothing here runs per frame.
 */
#include "presentation/player/runner_look.h"

#include <glm/glm.hpp>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/animator.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "presentation/player/costume_renderer.h"
#include "presentation/player/ghost_look.h"
#include "presentation/player/player_renderer_sprite.h"
#include "presentation/player/smoke_animation_player.h"
#include "presentation/player/tap_renderer.h"
#include "presentation/player/tile_step_renderer.h"
#include "runner/player_object.h"
#include "world/tap_object.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// The runner's picture is one world unit square before the presenter's 0.75 / 0.8 scale; the
// sheet puts the feet a tenth above the cell's bottom, so the pivot stands them on the track.
constexpr glm::vec2 RunnerSpriteSize{1.0f, 1.0f};
constexpr glm::vec2 RunnerPivot{0.5f, 0.1f};
constexpr float RunFrameRate = 14.0f;
// Overlays share the runner's cell; they sit a hair nearer the camera so they draw over it.
constexpr float OverlayOffsetZ = -0.01f;
// The puff is larger than the runner, so it hides the whole costume; the change happens on the
// frame where it is fullest.
constexpr glm::vec2 SmokeSize{1.3f, 1.3f};
constexpr float SmokeOffsetZ = -0.02f;
constexpr float SmokeFrameRate = 14.0f;
// Counted from zero, so this is the third picture of the puff. The costume event and
// SmokeCoverSeconds both use it, which keeps them on the same moment.
constexpr int SmokeCoverFrame = 2;
// The shadow lies on the track under the feet, just above the tile tops (z = 0).
constexpr glm::vec2 ShadowSize{0.7f, 0.45f};
// Negative z is towards the camera, so a more negative offset draws nearer.
constexpr float ShadowZ = -0.005f;
constexpr glm::vec4 ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
constexpr float DropLineWidth = 0.025f;
constexpr glm::vec4 DropLineColor{0.15f, 0.12f, 0.2f, 0.35f};

// Tap markers lie on their tile, above its top; the plate is a disc under the arrow.
constexpr float MarkerZ = -0.01f;
// Measured from the tap object like MarkerZ, not from the marker the arrow hangs under.
constexpr float ArrowZ = -0.015f;
constexpr float PlateRadius = 0.42f;
constexpr int PlateSegments = 32;
constexpr glm::vec2 ArrowSize{0.7f, 0.7f};
constexpr glm::vec4 MarkerOffColor{0.55f, 0.55f, 0.58f, 0.85f};
constexpr glm::vec4 MarkerOnColor{1.0f, 0.718f, 0.012f, 1.0f};  // #FFB703
constexpr float MarkerOffScale = 0.7f;
constexpr float MarkerClearScale = 0.3f;

// ---------------------------------------------------------------------------------------------

render::Animator::AnimationFrame Frame(const art::SpriteRef& picture) {
    render::Animator::AnimationFrame frame;
    // Only the region within the sheet is filled in; the texture is the one AddPicture gave the
    // sprite. Pictures played by one animator therefore have to share a sheet, as the runner's
    // run, jump and fall pictures do.
    frame.region = picture.uvRect;
    return frame;
}

render::Animator::State Still(const char* name, const art::SpriteRef& picture) {
    render::Animator::State state;
    state.name = name;
    state.frames = {Frame(picture)};
    // With a single picture there is nothing to repeat, so the state just holds it.
    state.loop = false;
    return state;
}

// Builds a looping state that shows the pictures in array order at `rate` frames per second; at 14
// a picture stays for about 0.07 seconds.
template <std::size_t N>
render::Animator::State Cycle(const char* name, const std::array<art::SpriteRef, N>& pictures, float rate) {
    render::Animator::State state;
    state.name = name;
    for (const art::SpriteRef& picture : pictures) state.frames.push_back(Frame(picture));
    state.frameRate = rate;
    state.loop = true;
    return state;
}

// Exactly one transition holds at any time, so the machine settles in one step and stays.
void AddRunnerStates(render::Animator& animator, const RunnerLook& look) {
    // These names must match the strings PlayerRenderer_Sprite hashes, since the hash is the one
    // link between the presenter's flags and the conditions below.
    animator.AddBool("Jumping");
    animator.AddBool("Side");
    animator.AddBool("Dead");
    // Keep the order of these six calls in step with the RunnerState enum, which lists the states
    // as they are added.
    const int backRun = animator.AddState(Cycle("BackRun", look.backRun, RunFrameRate));
    const int sideRun = animator.AddState(Cycle("SideRun", look.sideRun, RunFrameRate));
    const int backJump = animator.AddState(Still("BackJump", look.backJump));
    const int sideJump = animator.AddState(Still("SideJump", look.sideJump));
    const int backFall = animator.AddState(Still("BackFall", look.backFall));
    const int sideFall = animator.AddState(Still("SideFall", look.sideFall));
    using Mode = render::Animator::ConditionMode;
    const auto jumping = render::Animator::StringToHash("Jumping");
    const auto side = render::Animator::StringToHash("Side");
    const auto dead = render::Animator::StringToHash("Dead");
    // Adds a transition that can fire from any state once its conditions hold together. With
    // `useJumping` false the jump flag is left out and `jumpingMode` has no effect.
    auto add = [&](int to, Mode deadMode, Mode jumpingMode, Mode sideMode, bool useJumping) {
        render::Animator::Transition t;
        t.from = render::Animator::AnyState;
        t.to = to;
        t.conditions.push_back({dead, deadMode});
        if (useJumping) t.conditions.push_back({jumping, jumpingMode});
        t.conditions.push_back({side, sideMode});
        animator.AddTransition(t);
    };
    // The three flags have eight combinations. The two falls ignore jumping and cover the four
    // dead ones, and the other four transitions take one living combination apiece. A runner that
    // dies in mid-jump seen from the back has Dead and Jumping set, and matches BackFall alone. A
    // new state must keep the conditions exclusive, or two transitions would compete.
    add(backFall, Mode::IfTrue, Mode::IfTrue, Mode::IfFalse, false);
    add(sideFall, Mode::IfTrue, Mode::IfTrue, Mode::IfTrue, false);
    add(backJump, Mode::IfFalse, Mode::IfTrue, Mode::IfFalse, true);
    add(sideJump, Mode::IfFalse, Mode::IfTrue, Mode::IfTrue, true);
    add(backRun, Mode::IfFalse, Mode::IfFalse, Mode::IfFalse, true);
    add(sideRun, Mode::IfFalse, Mode::IfFalse, Mode::IfTrue, true);
}

// Adds a sprite component showing `picture` and returns it for further wiring. An empty picture is
// passed on as it is, so the sprite exists even without art.
render::SpriteRenderer& AddPicture(scene::GameObject& object, const art::SpriteRef& picture, glm::vec2 size,
                                   glm::vec2 pivot, render::SpriteFacing facing) {
    auto& sprite = object.AddComponent<render::SpriteRenderer>();
    sprite.texture = picture.texture;
    sprite.region = picture.uvRect;
    sprite.size = size;
    sprite.pivot = pivot;
    sprite.facing = facing;
    return sprite;
}

scene::GameObject& AddOverlayPicture(scene::GameObject& parent, const char* name,
                                     const art::SpriteRef& picture) {
    scene::GameObject& object = parent.AddChild(name);
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, OverlayOffsetZ});
    // Same size and pivot as the runner's own sprite, so a costume drawn in the same cell lines up
    // with the body.
    AddPicture(object, picture, RunnerSpriteSize, RunnerPivot, render::SpriteFacing::Oriented);
    object.SetActive(false);
    return object;
}

// Adds the puff under `parent`, with an animator that rests in Idle and plays Puff once when the
// Smoke trigger fires. Events on the puff's frames call back into the SmokeAnimationPlayer, which
// the costume renderers are later given.
SmokeAnimationPlayer& AddSmoke(scene::GameObject& parent, const RunnerLook& look) {
    scene::GameObject& object = parent.AddChild("Smoke");
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, SmokeOffsetZ});
    // Pivots are fractions of the picture's height, so the runner's is rescaled: 0.1 * 1.0 / 1.3
    // is about 0.077, which on a puff 1.3 high is again 0.1 units. The puff and the runner thus
    // stand on the same point despite their different sizes.
    const glm::vec2 pivot{0.5f, RunnerPivot.y * RunnerSpriteSize.y / SmokeSize.y};
    auto& sprite = AddPicture(object, look.smoke[0], SmokeSize, pivot, render::SpriteFacing::Oriented);
    auto& animator = object.AddComponent<render::Animator>();
    animator.spriteRenderer = &sprite;
    auto& player = object.AddComponent<SmokeAnimationPlayer>();
    player.animator = &animator;
    player.puffRenderer = &sprite;
    sprite.SetEnabled(false);  // shown only while a puff plays

    animator.AddTrigger("Smoke");
    const int idle = animator.AddState(Still("Idle", look.smoke[0]));
    render::Animator::State puff;
    puff.name = "Puff";
    for (const art::SpriteRef& picture : look.smoke) puff.frames.push_back(Frame(picture));
    puff.frameRate = SmokeFrameRate;
    puff.loop = false;
    // The costume swaps on the covering frame, while the puff hides it. The callbacks hold
    // `player` by reference, so the component has to live as long as the animator that calls them.
    puff.events.push_back({SmokeCoverFrame, [&player] { player.ItemViewChange(); }});
    // Frame indices start at zero, so the last picture is size - 1. Deriving it from the array
    // keeps the end event right when the number of smoke frames changes.
    puff.events.push_back({static_cast<int>(look.smoke.size()) - 1, [&player] { player.PuffEnded(); }});
    const int puffState = animator.AddState(std::move(puff));
    render::Animator::Transition start;
    start.to = puffState;
    start.conditions.push_back(
        {render::Animator::StringToHash("Smoke"), render::Animator::ConditionMode::Trigger});
    animator.AddTransition(start);
    render::Animator::Transition back;
    back.from = puffState;
    back.to = idle;
    // This transition has no condition; it waits for the puff's exit time, so the animation isn't
    // cut off before Idle takes over.
    back.hasExitTime = true;
    animator.AddTransition(back);
    return player;
}

}  // namespace

RunnerLook RunnerLook::From(const art::ArtLibrary* art) {
    RunnerLook look;
    // Missing or unloaded art returns a look full of empty pictures rather than failing, so the
    // builders need no check of their own.
    if (art == nullptr || !art->IsLoaded()) return look;
    using art::Sheet;
    for (int f = 0; f < art::regions::RunFrames; ++f) {
        // The flag passed to RunnerFrame picks the view: false for the back, true for the side.
        // Both views have the same number of frames, so one loop fills both arrays.
        look.backRun[static_cast<std::size_t>(f)] =
            art->Sprite(Sheet::Runner, art::regions::RunnerFrame(false, f));
        look.sideRun[static_cast<std::size_t>(f)] =
            art->Sprite(Sheet::Runner, art::regions::RunnerFrame(true, f));
    }
    look.backJump = art->Sprite(Sheet::Runner, art::regions::BackJump);
    look.backFall = art->Sprite(Sheet::Runner, art::regions::BackFall);
    look.sideJump = art->Sprite(Sheet::Runner, art::regions::SideJump);
    look.sideFall = art->Sprite(Sheet::Runner, art::regions::SideFall);
    look.rabbitBack = art->Sprite(Sheet::Costumes, art::regions::RabbitBack);
    look.rabbitSide = art->Sprite(Sheet::Costumes, art::regions::RabbitSide);
    look.turtleBack = art->Sprite(Sheet::Costumes, art::regions::TurtleBack);
    look.turtleSide = art->Sprite(Sheet::Costumes, art::regions::TurtleSide);
    for (int f = 0; f < art::regions::SmokeFrames; ++f)
        look.smoke[static_cast<std::size_t>(f)] = art->Sprite(Sheet::Smoke, art::regions::SmokeFrame(f));
    look.shadow = art->Sprite(Sheet::Items, art::regions::Shadow);
    return look;
}

float SmokeCoverSeconds() {
    // The cover frame begins after two whole frames: 2 / 14 is about 0.143 seconds from the start
    // of the puff.
    return static_cast<float>(SmokeCoverFrame) / SmokeFrameRate;
}

// Builds the runner's whole look below its own object and returns pointers to the main parts. The
// pointers own nothing and hold only while those objects live.
RunnerVisual BuildRunnerVisual(PlayerObject& runner, const RunnerLook& look, scene::Transform* camera,
                               tween::TweenManager* tweens) {
    RunnerVisual made;
    scene::GameObject& root = runner.Object();

    // Runner > Visual (hops) > Facing (turns to the camera) > Sprite (mirror, roll) > overlays, smoke.
    scene::GameObject& visual = root.AddChild("Visual");
    scene::GameObject& facing = visual.AddChild("Facing");
    scene::GameObject& spriteObject = facing.AddChild("Sprite");
    made.visual = &visual;
    // Starts on the first back-run picture, so something sensible is set before the animator picks
    // a frame.
    made.sprite = &AddPicture(spriteObject, look.backRun[0], RunnerSpriteSize, RunnerPivot,
                              render::SpriteFacing::Oriented);
    made.animator = &spriteObject.AddComponent<render::Animator>();
    made.animator->spriteRenderer = made.sprite;
    AddRunnerStates(*made.animator, look);

    // The presenter sits on Visual because it hops its own transform. Placed on the root, the hop
    // would move the runner's object itself, and the shadow with it.
    made.renderer = &visual.AddComponent<PlayerRenderer_Sprite>();
    made.renderer->vCam = camera;
    made.renderer->spriteParent = &facing.GetTransform();
    made.renderer->spriteRenderer = made.sprite;
    made.renderer->playerObject = &runner;
    made.renderer->animator = made.animator;
    made.renderer->tweens = tweens;

    // The puff hangs under Facing, beside the sprite. It turns to the camera with the runner but
    // takes no part in the sprite's mirror, roll or 0.75 / 0.8 scale.
    made.smoke = &AddSmoke(facing, look);

    // Costumes hang under the sprite, so they inherit its mirror, roll and scale and stay fitted
    // to the body. The root and both of its pictures start inactive, so an uncostumed runner shows
    // none of this.
    scene::GameObject& rabbitRoot = spriteObject.AddChild("Rabbit");
    scene::GameObject& rabbitSide = AddOverlayPicture(rabbitRoot, "RabbitSide", look.rabbitSide);
    scene::GameObject& rabbitBack = AddOverlayPicture(rabbitRoot, "RabbitBack", look.rabbitBack);
    rabbitRoot.SetActive(false);
    made.rabbit = &visual.AddComponent<RabbitRenderer>();
    made.rabbit->playerObject = &runner;
    made.rabbit->playerRenderer = made.renderer;
    made.rabbit->smokeAnimationPlayer = made.smoke;
    made.rabbit->rabbitRenderer = &rabbitRoot;
    made.rabbit->rabbitSide = &rabbitSide;
    made.rabbit->rabbitBack = &rabbitBack;

    // Built like the rabbit, and given the same smoke player, so both costumes change behind one
    // shared puff.
    scene::GameObject& turtleRoot = spriteObject.AddChild("Turtle");
    scene::GameObject& turtleSide = AddOverlayPicture(turtleRoot, "TurtleSide", look.turtleSide);
    scene::GameObject& turtleBack = AddOverlayPicture(turtleRoot, "TurtleBack", look.turtleBack);
    turtleRoot.SetActive(false);
    made.turtle = &visual.AddComponent<TurtleRenderer>();
    made.turtle->playerObject = &runner;
    made.turtle->playerRenderer = made.renderer;
    made.turtle->smokeAnimationPlayer = made.smoke;
    made.turtle->turtleRenderer = &turtleRoot;
    made.turtle->turtleSide = &turtleSide;
    made.turtle->turtleBack = &turtleBack;

    // A child of the root rather than of Visual, so it stays on the track while the runner hops.
    // It gets Visual's transform separately, as the link to the hopping body.
    scene::GameObject& shadowObject = root.AddChild("Shadow");
    shadowObject.GetTransform().SetLocalPosition({0.0f, 0.0f, ShadowZ});
    auto& shadowSprite =
        AddPicture(shadowObject, look.shadow, ShadowSize, {0.5f, 0.5f}, render::SpriteFacing::Oriented);
    shadowSprite.color = ShadowColor;
    made.shadow = &shadowObject.AddComponent<TileStepRenderer>();
    made.shadow->playerObject = &runner;
    made.shadow->shadowRenderer = &shadowSprite;
    made.shadow->playerRendererTransform = &visual.GetTransform();

    scene::GameObject& lineObject = root.AddChild("DropLine");
    auto& line = lineObject.AddComponent<render::LineRenderer>();
    // The points are read in the root's local space, so the line travels with the runner without
    // being rewritten for that. Its two points are left for TileStepLine to place.
    line.useWorldSpace = false;
    line.width = DropLineWidth;
    line.color = DropLineColor;
    line.SetPositionCount(2);
    made.dropLine = &lineObject.AddComponent<TileStepLine>();
    made.dropLine->lineRenderer = &line;
    made.dropLine->playerRendererPivot = &visual.GetTransform();
    return made;
}

// Repeats the runner's Visual, Facing and Sprite chain, but with GhostLook in place of
// PlayerRenderer_Sprite and without costumes, smoke, shadow or drop line. GhostLook sits on
// `ghost` itself rather than on Visual, and is handed both transforms.
GhostLook& BuildGhostVisual(scene::GameObject& ghost, const RunnerLook& look, const GhostPose& pose,
                            scene::Transform* camera, glm::vec4 tint) {
    scene::GameObject& visual = ghost.AddChild("Visual");
    scene::GameObject& facing = visual.AddChild("Facing");
    scene::GameObject& spriteObject = facing.AddChild("Sprite");
    auto& sprite = AddPicture(spriteObject, look.backRun[0], RunnerSpriteSize, RunnerPivot,
                              render::SpriteFacing::Oriented);
    sprite.color = tint;
    auto& animator = spriteObject.AddComponent<render::Animator>();
    animator.spriteRenderer = &sprite;
    AddRunnerStates(animator, look);
    auto& ghostLook = ghost.AddComponent<GhostLook>();
    // The pose is kept by address, not copied, so the caller must keep it alive and in place for
    // as long as the ghost exists.
    ghostLook.pose = &pose;
    ghostLook.vCam = camera;
    ghostLook.visual = &visual.GetTransform();
    ghostLook.spriteParent = &facing.GetTransform();
    ghostLook.spriteRenderer = &sprite;
    ghostLook.animator = &animator;
    ghostLook.tint = tint;
    return ghostLook;
}

MarkerLook MarkerLook::Make(render::Renderer* renderer, const art::ArtLibrary* art) {
    MarkerLook look;
    if (renderer != nullptr) {
        // Calling Make for each marker would create a new mesh and material every time; make one
        // look and pass it to AddTapMarkerLook for all of them.
        look.plateMesh = renderer->CreateMesh(render::MakeDisc(PlateRadius, PlateSegments));
        render::MaterialDesc plate;
        plate.shader = render::ShaderKind::UnlitColor;
        plate.blend = render::BlendMode::Transparent;
        plate.SetColor(render::properties::Color(), glm::vec4(1.0f));
        look.plateMaterial = renderer->CreateMaterial(plate);
    }
    // Pictures and plate are filled independently: art without a renderer still gives the arrows,
    // and a renderer without art still gives the plate.
    if (art != nullptr && art->IsLoaded()) {
        look.left = art->Sprite(art::Sheet::Markers, art::regions::TurnLeft);
        look.right = art->Sprite(art::Sheet::Markers, art::regions::TurnRight);
        look.jump = art->Sprite(art::Sheet::Markers, art::regions::Jump);
    }
    return look;
}

TapRenderer& AddTapMarkerLook(scene::GameObject& tapRoot, const MarkerLook& look,
                              tween::TweenManager* tweens) {
    // The marker scales on a child, so the tap object's own transform stays as the tile set it.
    scene::GameObject& marker = tapRoot.AddChild("Marker");
    marker.GetTransform().SetLocalPosition({0.0f, 0.0f, MarkerZ});
    auto& plate = marker.AddComponent<render::MeshRenderer>(look.plateMesh, look.plateMaterial);
    scene::GameObject& arrowObject = marker.AddChild("Arrow");
    // The arrow is a child of the marker, so the marker's own offset is taken off: -0.015 -
    // (-0.01) leaves -0.005, and the arrow ends up at -0.015 from the tap object.
    arrowObject.GetTransform().SetLocalPosition({0.0f, 0.0f, ArrowZ - MarkerZ});
    // The jump arrow is a starting picture; TapRenderer receives all three arrows below.
    auto& arrow = AddPicture(arrowObject, look.jump, ArrowSize, {0.5f, 0.5f}, render::SpriteFacing::Oriented);

    auto& renderer = marker.AddComponent<TapRenderer>();
    // Looked up once, here, so the TapObject must already be on `tapRoot` when this is called.
    renderer.tapObject = tapRoot.GetComponent<TapObject>();
    renderer.meshRenderer = &plate;
    renderer.arrowRenderer = &arrow;
    renderer.turnedOffColor = MarkerOffColor;
    renderer.turnedOnColor = MarkerOnColor;
    renderer.turnedOffScale = MarkerOffScale;
    renderer.clearScale = MarkerClearScale;
    renderer.leftArrow = look.left;
    renderer.rightArrow = look.right;
    renderer.jumpArrow = look.jump;
    renderer.tweens = tweens;
    return renderer;
}

}  // namespace brindle
