/*
 * Creates what the player sees and hears in answer to a run, and links it to the runner. The
 * runner gets a tap judge, a progress tracker and a child with the chime; the HUD gets the tap
 * word, the progress bar and two groups of sparks; a separate scene object holds the bursts, the
 * fall marker and the camera shake. The code here builds and connects these parts once, and the
 * components do the work afterwards through the pointers they are given. Art and renderer may both
 * be null: the objects are still created, with default sprites, meshes and materials.
 */
#include "scenes/gameplay_feedback.h"

#include "art/art_library.h"
#include "art/ui_pictures.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/vcam/virtual_camera.h"
#include "presentation/audio/tap_timing_audio.h"
#include "presentation/camera/camera_rig.h"
#include "presentation/effects/fall_marker.h"
#include "presentation/effects/fall_shake.h"
#include "presentation/effects/particle_bursts.h"
#include "presentation/effects/run_effects.h"
#include "runner/player_object.h"
#include "runner/run_progress.h"
#include "runner/tap_timing_judge.h"
#include "runner/tile_step_controller.h"
#include "scenes/sound_assets.h"
#include "scenes/ui_style.h"
#include "ui/hud/hud_sparks.h"
#include "ui/hud/run_progress_bar.h"
#include "ui/hud/tap_word.h"

namespace brindle {
namespace {

using ui_style::Place;

// ---- Values set in the scene -----------------------------------------------------------------
//
// The dots: a disc of radius 1 scaled to each dot's size, tinted per dot.
constexpr int DotSegments = 12;
// The first member of each style is its colour; an alpha below 1 relies on the transparent
// material made in AddEffects.
const BurstStyle StarBurst{{1.0f, 0.82f, 0.25f, 1.0f}, 14, 2.6f, 1.6f, 0.18f, 0.6f};
const BurstStyle GemBurst{{0.30f, 0.88f, 0.82f, 1.0f}, 8, 1.8f, 1.0f, 0.12f, 0.45f};
const BurstStyle PerfectBurst{{1.0f, 0.97f, 0.80f, 0.95f}, 10, 3.0f, 0.6f, 0.14f, 0.4f};
const BurstStyle FallDust{{0.96f, 0.93f, 0.86f, 0.85f}, 22, 2.2f, 2.6f, 0.3f, 0.7f};
// The trail: pale dots left behind at speed, drifting back. Speed is the runner's effective speed
// (stages start near 2.7; the fast and rabbit runs go past 4).
const BurstStyle Trail{{1.0f, 1.0f, 1.0f, 0.4f}, 1, 0.4f, 0.2f, 0.17f, 0.3f};
constexpr float TrailSpeed = 4.0f;
constexpr float TrailInterval = 0.03f;
// The fall: the shake of the gameplay camera.
constexpr float ShakeSeconds = 0.4f;
constexpr float ShakeStrength = 0.22f;

// The HUD, in canvas units of the 960 x 600 reference: the word over the runner (the runner stands
// a little under the middle of the screen), the progress bar along the bottom.
constexpr glm::vec2 WordPosition{0.0f, 80.0f};
// Two units to the right and three down, as y grows upwards.
constexpr glm::vec2 WordShadowOffset{2.0f, -3.0f};
constexpr glm::vec4 WordShadowColor{0.12f, 0.08f, 0.16f, 0.85f};
constexpr glm::vec2 WordSize{320.0f, 60.0f};
constexpr float WordFontSize = 40.0f;
// From a quarter to three quarters of the width, so the bar spans half the canvas: 480 units at
// the 960 reference. Both y anchors are 0, which leaves the height to BarHeight.
constexpr glm::vec2 BarAnchorMin{0.25f, 0.0f};
constexpr glm::vec2 BarAnchorMax{0.75f, 0.0f};
// The bar's pivot is on its lower edge, so it covers the heights from 16 to 24.
constexpr float BarY = 16.0f;
constexpr float BarHeight = 8.0f;
constexpr glm::vec4 BarColor{0.05f, 0.07f, 0.14f, 0.45f};
constexpr glm::vec4 FillColor{1.0f, 0.84f, 0.25f, 0.95f};
constexpr glm::vec4 TickColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float TickWidth = 3.0f;
// Added to the bar's own height, which makes the tick 8 + 4 = 12 units high.
constexpr float TickOverhang = 4.0f;
// The sparks: from the clear word (the HUD's word sits 110 over the middle) and from the star slots,
// where the crown lands (their panel's place at the top right).
constexpr glm::vec2 WordSparkAnchor{0.5f, 0.5f};
constexpr glm::vec2 WordSparkAt{0.0f, 110.0f};
constexpr glm::vec2 CrownSparkAnchor{1.0f, 1.0f};
constexpr glm::vec2 CrownSparkAt{-86.0f, -34.0f};
constexpr glm::vec2 SparkSize{18.0f, 18.0f};
constexpr float WordSparkReach = 150.0f;
constexpr float CrownSparkReach = 70.0f;

// ---------------------------------------------------------------------------------------------

canvas::Image& AddFlat(scene::GameObject& object, glm::vec4 color) {
    auto& image = object.AddComponent<canvas::Image>();
    image.color = color;
    // These shapes are for show, so they are kept out of raycasts and do not catch taps meant for
    // something else.
    image.raycastTarget = false;
    return image;
}

// The back is on the parent, then come the fill and the tick as children, so the fill lies over
// the back and the tick over the fill.
void AddProgressBar(scene::GameObject& hud) {
    scene::GameObject& bar = hud.AddChild("RunProgressBar");
    auto& rect = bar.AddComponent<canvas::RectTransform>();
    rect.SetAnchors(BarAnchorMin, BarAnchorMax);
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, BarY});
    // The size is added to what the anchors span: 0 keeps the width at exactly the anchored half,
    // while the height comes from here alone.
    rect.SetSizeDelta({0.0f, BarHeight});
    canvas::Image& back = AddFlat(bar, BarColor);
    scene::GameObject& fill = bar.AddChild("RunProgressFill");
    auto& fillRect = fill.AddComponent<canvas::RectTransform>();
    // Both x anchors sit on the bar's left edge, so with a size of 0 the fill starts with no
    // width; in y it follows the bar's full height. RunProgressBar gets this rect below.
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetSizeDelta({0.0f, 0.0f});
    canvas::Image& fillImage = AddFlat(fill, FillColor);
    scene::GameObject& tick = bar.AddChild("RunBestTick");
    auto& tickRect = tick.AddComponent<canvas::RectTransform>();
    // Starts at the bar's left edge, with a fixed width that does not depend on how long the bar
    // is.
    tickRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    tickRect.SetSizeDelta({TickWidth, TickOverhang});
    canvas::Image& tickImage = AddFlat(tick, TickColor);
    auto& progress = bar.AddComponent<RunProgressBar>();
    progress.fill = &fillRect;
    progress.bestTick = &tickRect;
    progress.images = {&back, &fillImage, &tickImage};
}

// Makes one group of HudSparks::Count images, all starting on the same point. The two groups
// differ in place, reach and the onCrown flag, and share no objects, so neither takes sparks from
// the other.
void AddSparks(scene::GameObject& hud, const char* name, glm::vec2 anchor, glm::vec2 at, float reach,
               bool onCrown, const art::ArtLibrary* art) {
    scene::GameObject& object = hud.AddChild(name);
    // Covers the whole HUD so that a spark's anchor refers to the HUD's edges: the crown's {1, 1}
    // with {-86, -34} means 86 units left of and 34 below the top right corner.
    object.AddComponent<canvas::RectTransform>().Stretch();
    auto& sparks = object.AddComponent<HudSparks>();
    sparks.onCrown = onCrown;
    sparks.reach = reach;
    // Stays a default sprite when there is no loaded art; the images are made either way, so
    // HudSparks has its full set of pointers.
    canvas::Sprite star;
    if (art != nullptr && art->IsLoaded()) {
        const art::SpriteRef ref = art->Sprite(art::Sheet::Ui, art::regions::StarMark);
        star = canvas::Sprite{ref.texture, ref.uvRect, {}};
    }
    for (int i = 0; i < HudSparks::Count; ++i) {
        scene::GameObject& spark = object.AddChild("Spark");
        auto& rect = Place(spark, anchor, at, SparkSize);
        canvas::Image& image = AddFlat(spark, glm::vec4(1.0f));
        image.sprite = star;
        // The two arrays run in parallel: index i must name the image and the rect of the same
        // spark.
        sparks.sparks[static_cast<std::size_t>(i)] = &image;
        sparks.rects[static_cast<std::size_t>(i)] = &rect;
    }
}

// The shadow and the face are both children of the word, and TapWord gets the parent's rect, so
// moving or scaling that rect carries both along and the shadow keeps its place behind the face.
void AddTapWord(scene::GameObject& hud) {
    scene::GameObject& word = hud.AddChild("TapWord");
    auto& rect = Place(word, {0.5f, 0.5f}, WordPosition, WordSize);
    auto& tapWord = word.AddComponent<TapWord>();
    // A dark copy first, so the word reads on every world's ground.
    scene::GameObject& shadow = word.AddChild("TapWordShadow");
    Place(shadow, {0.5f, 0.5f}, WordShadowOffset, WordSize);
    // Both texts start empty. The shadow's colour is handed to TapWord instead of being set on the
    // text here.
    tapWord.shadow = &ui_style::AddText(shadow, "", WordFontSize);
    tapWord.shadowColor = WordShadowColor;
    scene::GameObject& face = word.AddChild("TapWordFace");
    Place(face, {0.5f, 0.5f}, {0.0f, 0.0f}, WordSize);
    tapWord.label = &ui_style::AddText(face, "", WordFontSize);
    tapWord.rect = &rect;
}

void AddEffects(scene::Scene& scene, PlayerObject& runner, const CameraRig& cameras,
                render::Renderer* renderer) {
    render::MeshHandle disc;
    render::MeshHandle quad;
    render::MaterialHandle tint;
    // Without a renderer the three handles stay at their defaults, and the components below are
    // still added and linked.
    if (renderer != nullptr) {
        disc = renderer->CreateMesh(render::MakeDisc(1.0f, DotSegments));
        quad = renderer->CreateMesh(render::MakeQuad({1.0f, 1.0f}));
        render::MaterialDesc material;
        material.shader = render::ShaderKind::UnlitColor;
        // One material serves the dots and the fall marker. It has to blend, since several of the
        // styles are see-through, such as the trail with an alpha of 0.4.
        material.blend = render::BlendMode::Transparent;
        material.SetColor(render::properties::Color(), glm::vec4(1.0f));
        tint = renderer->CreateMaterial(material);
    }
    scene::GameObject& object = scene.CreateObject("RunEffects");
    // Added before RunEffects, which keeps a pointer to it; both sit on the same object and so
    // share its lifetime.
    auto& bursts = object.AddComponent<ParticleBursts>();
    bursts.mesh = disc;
    bursts.material = tint;
    auto& effects = object.AddComponent<RunEffects>();
    effects.playerObject = &runner;
    effects.bursts = &bursts;
    effects.star = StarBurst;
    effects.gem = GemBurst;
    effects.perfect = PerfectBurst;
    effects.fall = FallDust;
    effects.trail = Trail;
    effects.trailSpeed = TrailSpeed;
    effects.trailInterval = TrailInterval;
    auto& marker = object.AddComponent<FallMarker>();
    marker.playerObject = &runner;
    marker.mesh = quad;
    marker.material = tint;
    auto& shake = object.AddComponent<FallShake>();
    shake.playerObject = &runner;
    // The shake works on the virtual camera because the brain places the real camera's object
    // itself. A rig without a gameplay camera gives a null target.
    shake.target = cameras.gameplayVCam != nullptr ? &cameras.gameplayVCam->GetTransform() : nullptr;
    shake.seconds = ShakeSeconds;
    shake.strength = ShakeStrength;
}

}  // namespace

// The runner must already carry its TileStepController, since the judge looks it up once here and
// would otherwise be left with null. The HUD object must lie on a canvas, as the parts added to it
// are placed by anchors.
void AddRunFeedback(scene::Scene& scene, PlayerObject& runner, scene::GameObject& hud,
                    const CameraRig& cameras, render::Renderer* renderer, const art::ArtLibrary* art) {
    auto& judge = runner.Object().AddComponent<TapTimingJudge>();
    judge.playerObject = &runner;
    judge.stepping = runner.Object().GetComponent<TileStepController>();
    runner.Object().AddComponent<RunProgressTracker>().playerObject = &runner;

    // The order of these calls is the order of the HUD's children, so the sparks lie over the word
    // and the bar.
    AddTapWord(hud);
    AddProgressBar(hud);
    AddSparks(hud, "ClearSparks", WordSparkAnchor, WordSparkAt, WordSparkReach, false, art);
    AddSparks(hud, "CrownSparks", CrownSparkAnchor, CrownSparkAt, CrownSparkReach, true, art);
    AddEffects(scene, runner, cameras, renderer);

    // On a child of the runner, so the chime has an audio source of its own and goes away together
    // with the runner.
    scene::GameObject& sound = runner.Object().AddChild("TapTimingAudio");
    auto& chime = sound.AddComponent<TapTimingAudio>();
    chime.audioSource = &sound.AddComponent<audio::AudioSource>();
    chime.perfectClip = GameSoundAssets().perfect;
}

}  // namespace brindle
