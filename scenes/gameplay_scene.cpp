#include "scenes/gameplay_scene.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "art/art_library.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/physics/scene_bridge.h"
#include "engine/scene/game_object.h"
#include "engine/vcam/camera_brain.h"
#include "flow/star_saver.h"
#include "generation/level_tuning.h"
#include "presentation/audio/level_progress_audio.h"
#include "presentation/audio/player_audio.h"
#include "presentation/player/runner_look.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "presentation/tiles/track_tint.h"
#include "replay/run_recorder.h"
#include "runner/death_handler.h"
#include "runner/last_stage_finale.h"
#include "runner/level_proceeder.h"
#include "runner/player_object.h"
#include "runner/tile_remover.h"
#include "runner/tile_step_controller.h"
#include "runner/x_pos_fixer.h"
#include "scenes/gameplay_background.h"
#include "scenes/gameplay_cameras.h"
#include "scenes/gameplay_feedback.h"
#include "scenes/gameplay_ghost.h"
#include "scenes/gameplay_hud.h"
#include "scenes/gameplay_tutorial.h"
#include "scenes/pause_panel.h"
#include "scenes/persistent_world.h"
#include "scenes/replay_overlay_scene.h"
#include "scenes/sound_assets.h"
#include "scenes/ui_style.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"
#include "ui/hud/in_game_star_slot_panel.h"
#include "world/collectibles.h"
#include "world/item_interactor.h"
#include "world/map_generator.h"
#include "world/start_tile_manager.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// The runner's body: moved only through the velocity its driver sets, so no gravity and no spin.
constexpr physics::BodyType RunnerBodyType = physics::BodyType::Dynamic;
constexpr float RunnerGravityScale = 0.0f;
constexpr bool RunnerFixedRotation = true;

// The runner's trigger, in world units (the runner keeps scale 1). It only decides which tiles are
// candidates for the tile under the runner; the death rules then judge the sideways distance from
// the chosen tile's centre line, so a turn tapped up to half a tile early or late survives and one
// further off falls whatever this size is. Its diameter has to bridge the seam between a start
// tile's 3 x 3 area and its neighbours, 1.5 (s - 1) for tile scale s: 0.17 at the largest scale, 1.11.
// At a radius of 0.2 it bridges seams up to 0.4 while staying well under the smallest tile, so it
// never reaches a tile beside the track. It is a circle, not a box: Box2D tests sensor overlap with
// GJK, which can report a box nested in a tile's box as apart when its centre lies on the tile's
// diagonal (a turn tile, after a jump), and the runner would lose its tile; a circle's radius absorbs
// that error.
constexpr float RunnerTriggerRadius = 0.2f;

// Nothing is stepped on and nothing kills for this long after the first frame.
constexpr float StepBufferTime = 0.2f;

// The runner starts on the first stage's start tile: the track's pointer starts at the origin
// heading up and puts the start tile 1.5 tiles ahead (so its centre depends on the stage's scale).
constexpr float StartTileAhead = 1.5f;

// The finale at the end of the last stage: how long the runner stands on its platform under the
// banner before the game is over.
constexpr float FinaleSeconds = 2.5f;
constexpr const char* FinaleText = "Every stage cleared!";
constexpr float FinaleFontSize = 64.0f;

// ---------------------------------------------------------------------------------------------

glm::vec3 RunnerStartPosition(int level) {
    const float scale = ScaleDecider::GetTileScale(TileIDDecoder::LevelToId(level));
    return {0.0f, StartTileAhead * scale, 0.0f};
}

physics::PhysicsScene& PhysicsOf(const GamePlaySettings& settings) {
    return settings.physics != nullptr ? *settings.physics : physics::PhysicsScene::Main();
}

// The components on the runner, in this order: the driver first, so its tap cleaner is the first to
// follow the tile under the runner, then the remover and the proceeder, whose subscriptions to that
// tile run in this order in the frame the runner enters a stage.
PlayerObject& AddRunner(scene::Scene& scene, physics::PhysicsScene& physics) {
    scene::GameObject& runner = scene.CreateObject("Runner");
    runner.GetTransform().SetPosition(RunnerStartPosition(Level::Current().Value()));

    auto& body = runner.AddComponent<physics::Rigidbody2D>(physics);
    body.bodyType = RunnerBodyType;
    body.gravityScale = RunnerGravityScale;
    body.fixedRotation = RunnerFixedRotation;
    auto& trigger = runner.AddComponent<physics::CircleCollider2D>(physics);
    trigger.isTrigger = true;
    trigger.radius = RunnerTriggerRadius;

    auto& playerObject = runner.AddComponent<PlayerObject>();
    playerObject.myRigidbody = &body;
    auto& stepping = runner.AddComponent<TileStepController>(playerObject);
    stepping.bufferTime = StepBufferTime;
    runner.AddComponent<TileRemover>(playerObject);
    runner.AddComponent<DeathHandler>(playerObject);
    runner.AddComponent<LevelProceeder>(playerObject);
    runner.AddComponent<ItemInteractor>().player = &playerObject.Player();
    return playerObject;
}

// Without pickups the map places only what moves the runner: the tiles and the rabbit tiles.
StartTileManager& AddMap(scene::Scene& scene, const GamePlaySettings& settings, bool pickups = true) {
    scene::GameObject& map = scene.CreateObject("Map");
    auto& startTiles = map.AddComponent<StartTileManager>();
    startTiles.gateTemplate = MakeGateTemplate(settings.renderer, settings.art);
    StarGenerator* stars = pickups ? &map.AddComponent<StarGenerator>() : nullptr;
    auto& rabbits = map.AddComponent<RabbitGenerator>();
    GemGenerator* gems = pickups ? &map.AddComponent<GemGenerator>() : nullptr;
    auto& generator = map.AddComponent<MapGenerator>();
    generator.starGenerator = stars;
    generator.gemGenerator = gems;
    generator.rabbitGenerator = &rabbits;
    generator.startTileManager = &startTiles;
    return startTiles;
}

// The shared tile meshes, built on the first run's first frame from the art's materials.
void AddTileMeshes(scene::Scene& scene, const GamePlaySettings& settings) {
    auto& dictionary = scene.CreateObject("TileDataDictionary").AddComponent<TileDataDictionary>();
    dictionary.renderer = settings.renderer;
    dictionary.tileMaterial = settings.art->TileMaterial();
    dictionary.rabbitTileMaterial = settings.art->RabbitTileMaterial();
    dictionary.markMaterial = settings.art->TileMarkMaterial();
    dictionary.rabbitMarkMaterial = settings.art->RabbitTileMarkMaterial();
    auto& tint = scene.CreateObject("TrackTint").AddComponent<TrackTint>();
    tint.renderer = settings.renderer;
    tint.material = settings.art->TileMaterial();
    auto& rabbitTint = scene.CreateObject("RabbitTileTint").AddComponent<TrackTint>();
    rabbitTint.renderer = settings.renderer;
    rabbitTint.material = settings.art->RabbitTileMaterial();
    rabbitTint.colorOf = RabbitTileColorOf;
    auto& markTint = scene.CreateObject("TileMarkTint").AddComponent<TrackTint>();
    markTint.renderer = settings.renderer;
    markTint.material = settings.art->TileMarkMaterial();
    markTint.colorOf = TrackMarkColorOf;
    auto& rabbitMarkTint = scene.CreateObject("RabbitTileMarkTint").AddComponent<TrackTint>();
    rabbitMarkTint.renderer = settings.renderer;
    rabbitMarkTint.material = settings.art->RabbitTileMarkMaterial();
    rabbitMarkTint.colorOf = RabbitTileMarkColorOf;
}

PlayerAudio& AddRunnerAudio(PlayerObject& runner, const GameSounds& sounds) {
    scene::GameObject& object = runner.Object().AddChild("RunnerAudio");
    auto& audio = object.AddComponent<PlayerAudio>();
    audio.playerObject = &runner;
    audio.audioSource = &object.AddComponent<audio::AudioSource>();
    audio.puffAudioSource = &object.AddComponent<audio::AudioSource>();
    audio.fallClip = sounds.fall;
    audio.turnClip = sounds.turn;
    audio.jumpClips = sounds.jump;
    audio.landClip = sounds.land;
    audio.puffClip = sounds.puff;
    audio.puffDelay = SmokeCoverSeconds();
    return audio;
}

void AddProgressAudio(scene::Scene& scene, const GameSounds& sounds, const scene::GameObject& hud) {
    scene::GameObject& object = scene.CreateObject("ProgressAudio");
    auto& audio = object.AddComponent<LevelProgressAudio>();
    audio.audioSource = &object.AddComponent<audio::AudioSource>();
    audio.starAudioSource = &object.AddComponent<audio::AudioSource>();
    audio.gemClips = sounds.gem;
    audio.starClip = sounds.star;
    audio.starSavedClip = sounds.clear;
    audio.starSavedPerfectClip = sounds.clearPerfect;
    if (const auto* stars = hud.GetComponentInChildren<InGameStarSlotPanel>(true))
        audio.starPlace = &stars->Object();
}

}  // namespace

void BuildGamePlay(scene::Scene& scene, const GamePlaySettings& settings) {
    // Before the map, so the meshes exist when the first tiles are linked.
    if (settings.art != nullptr) AddTileMeshes(scene, settings);
    PlayerObject& playerObject = AddRunner(scene, PhysicsOf(settings));
    StartTileManager& startTiles = AddMap(scene, settings);

    // The re-centring sits on an object of its own after the map, so on a stage change it starts
    // after the map generator and the start tiles have moved on; it moves the runner's transform.
    scene.CreateObject("RunnerRecentring").AddComponent<XPosFixer>(playerObject);

    scene.CreateObject("StarSaver")
        .AddComponent<StarSaver>(*playerObject.Object().GetComponent<LevelProceeder>());

    scene::GameObject& hud = AddGamePlayHud(scene, playerObject, settings.art, settings.renderer);
    AddReplayOverlay(scene, settings.art);
    // Before the runner's first frame, so the recorder hears the run begin.
    RunRecorder::Install();
    scene::GameObject& banner = hud.AddChild("FinaleBanner");
    // Under the runner, clear of the HUD's stage text.
    ui_style::Place(banner, {0.5f, 0.5f}, {0.0f, -170.0f}, {900.0f, 120.0f});
    ui_style::AddText(banner, FinaleText, FinaleFontSize);
    auto& finale = scene.CreateObject("LastStageFinale").AddComponent<LastStageFinale>(playerObject);
    finale.celebration = &banner;
    finale.celebrationSeconds = FinaleSeconds;
    AddGamePlayTutorial(scene, hud, playerObject, *startTiles.Object().GetComponent<MapGenerator>(),
                        settings.art);
    // Over the tutorial's overlay: a paused run takes no tap.
    AddPausePanel(hud, settings.art);
    const GameSounds& sounds = GameSoundAssets();
    AddRunnerAudio(playerObject, sounds);
    AddProgressAudio(scene, sounds, hud);

    // Last, so their LateUpdates follow everything that moves the runner.
    const CameraRig cameras = AddGamePlayCameras(
        scene, playerObject, startTiles, *startTiles.Object().GetComponent<MapGenerator>(), settings.art);
    AddGamePlayBackground(scene, cameras, settings.renderer, settings.art);
    AddRunFeedback(scene, playerObject, hud, cameras, settings.renderer, settings.art);
    // Before the runner's look, so the player's own runner draws over the ghost where they meet.
    (void)AddGamePlayGhost(scene, cameras, settings.art);
    // The runner's look faces the real camera; headless runs draw nothing.
    if (settings.art != nullptr) {
        (void)BuildRunnerVisual(playerObject, RunnerLook::From(settings.art), &cameras.brain->GetTransform());
    }
}

void BuildRunSimulation(scene::Scene& scene) {
    const GamePlaySettings none;
    PlayerObject& playerObject = AddRunner(scene, PhysicsOf(none));
    (void)AddMap(scene, none, false);
    scene.CreateObject("RunnerRecentring").AddComponent<XPosFixer>(playerObject);
}

float StarPickupDistance() {
    return RunnerTriggerRadius + StarTriggerRadius();
}

void RegisterGamePlay(scene::SceneManager& scenes, const GamePlaySettings& settings) {
    scenes.Register(GamePlaySceneName, [settings](scene::Scene& scene) { BuildGamePlay(scene, settings); });
}

}  // namespace brindle
