/*
 * Runs the game with no renderer, moving it on only as far as the caller asks. Setting up picks
 * the data directory, makes a new engine context, boots the game and fills its pools; LoadRun then
 * replaces any loaded run with one at the given stage, and TearDown takes it all down again. The
 * accessors search the loaded run's objects at each call, so they need a loaded run, and a
 * reference from one should not be kept across LoadRun or TearDown.
 */
#include "play/headless_game.h"

#include <stdlib.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/physics/scene_bridge.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "play/boot.h"
#include "presentation/audio/sound_manager.h"
#include "progress/level_progress_manager.h"
#include "runner/death_handler.h"
#include "runner/level_proceeder.h"
#include "runner/player_object.h"
#include "runner/tile_remover.h"
#include "runner/tile_step_controller.h"
#include "runner/touch_input.h"
#include "scenes/gameplay_scene.h"
#include "scenes/persistent_world.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"
#include "ui/tutorial/tutorial_manager.h"
#include "world/map_generator.h"
#include "world/object_pool.h"
#include "world/start_tile_manager.h"

namespace brindle {
namespace {

scene::SceneManager& Scenes() {
    return scene::SceneManager::Main();
}

template <typename T>
T& FindOn(const char* path) {
    scene::GameObject* object = Scenes().Find(path);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    // A missing object and an object without a T end the same way. The functions built on this
    // return references, so there is no null to hand back, and it stops with the path in the log.
    if (component == nullptr) {
        core::LogError(std::string("HeadlessGame: no ") + path + " in the loaded run; call LoadRun first");
        std::abort();
    }
    return *component;
}

}  // namespace

HeadlessGame::HeadlessGame() = default;

HeadlessGame::~HeadlessGame() {
    TearDown();
}

void HeadlessGame::SetUpTemporary() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindle-headless-XXXXXX").string();
    // mkdtemp creates the directory and writes its name over the XXXXXX in place, so from here on
    // pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        core::LogError("HeadlessGame::SetUpTemporary(): cannot make a temporary data directory");
        std::abort();
    }
    SetUpIn(pattern, true);
}

void HeadlessGame::SetUp(const std::filesystem::path& dataDirectory) {
    SetUpIn(dataDirectory, false);
}

void HeadlessGame::SetUpIn(const std::filesystem::path& dataDirectory, bool temporary) {
    _dataDirectory = dataDirectory;
    _temporary = temporary;
    // Comes first because the store below is compared with this directory and, when it differs,
    // reopened on it.
    platform::SetDataDirectory(_dataDirectory);
    // The game's own directory may have its store open already (and said so, if it could not); one
    // closed by an earlier harness on this directory is opened again.
    const prefs::PreferenceStore& store = prefs::Store();
    if (store.IsClosed() || store.FilePath() != _dataDirectory / prefs::PreferenceStore::FileName)
        prefs::ReopenStore();
    // A context of its own: fresh engine parts and a fresh session, whatever ran before.
    _context = std::make_unique<engine::Context>();
    GameStartDataBoard::Reset();
    // Whether the game is booted is kept per engine context, so this has to follow the new
    // context; it then boots there and spends PoolFillFrames frames on the pools.
    EnsurePersistentWorld();
    _setUp = true;
}

void HeadlessGame::TearDown() {
    if (!_setUp) return;
    // Cleared at once, so a second call, such as the destructor's after an explicit TearDown, does
    // nothing.
    _setUp = false;
    UnloadRun();
    ShutDownGame();
    // As the game does at exit, and before a temporary directory goes with the store still open on it.
    CloseStoredData();
    // The unloading and the shutdown above still use this context's scenes and main loop, so it
    // goes after them.
    _context.reset();
    if (!_temporary) return;
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, which matters as this also
    // runs from the destructor; a directory that cannot be removed is left behind.
    std::filesystem::remove_all(_dataDirectory, ignored);
}

// The game's own boot, so the harness runs the same per-frame hooks as the game.
void HeadlessGame::EnsurePersistentWorld() {
    if (IsGameBooted()) return;
    BootGame({});
    Step(PoolFillFrames);
}

void HeadlessGame::UnloadRun() {
    if (!IsRunLoaded()) return;
    Scenes().Unload(GamePlaySceneName);
    // One frame carries the unload out, so LoadRun over a loaded run takes two frames: this one
    // and its own.
    Step(1);
}

void HeadlessGame::LoadRun(int stage, bool turtle) {
    UnloadRun();
    // Stage, mode and the Playing state are all written before the scene is loaded, so its objects
    // find them in place when they are built. This also replaces a GameOver left by the run
    // before.
    GameStartDataBoard::Level = stage;
    GameStartDataBoard::IsTurtle = turtle;
    GameState::SetState(GameState::State::Playing);
    Level::SetCurrentLevel(stage);
    Scenes().LoadAdditive(GamePlaySceneName);
    Step(1);
}

void HeadlessGame::Step(int frames) {
    core::FixedStepDriver driver(core::MainLoop());
    driver.Run(frames);
}

bool HeadlessGame::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step(1);
        // Asked only after a frame: a condition that already holds still costs one, and with
        // maxFrames at 0 it is not asked at all. StepPerfectUntil does the same.
        if (done()) return true;
    }
    return false;
}

void HeadlessGame::Tap() {
    // The press is held for exactly one frame and let go after it, so a caller must not add a Step
    // for the tap itself. It uses pointer 0, and so also ends a Press(0) still being held.
    TouchInput::Press(0);
    Step(1);
    TouchInput::Release(0);
}

void HeadlessGame::Press(int pointer) {
    TouchInput::Press(pointer);
}

void HeadlessGame::Release(int pointer) {
    TouchInput::Release(pointer);
}

// Plays one frame, tapping when that frame brings the runner nearest to the centre of the next
// expected tap's tile. Unlike Autopilot it treats turns and jumps alike and does not work out
// where a jump lands.
void HeadlessGame::StepPerfect() {
    // Frozen in front of the tile by the tutorial: the tap goes in now.
    if (TutorialManager::WaitingForTap().Value()) {
        Tap();
        return;
    }
    const brindle::Tap* head = TapQueue::Head().Value();
    const Tile* tile = head != nullptr ? TileManager::GetTile(head->TileId) : nullptr;
    if (tile == nullptr || !Runner().IsMoving() || GetPlayer().IsDead().Value()) {
        Step(1);
        return;
    }
    // The tap is handled after this frame's physics step has moved the runner by one frame.
    const brindle::Player& player = GetPlayer();
    const glm::vec2 direction(player.Direction().Value());
    // The same cap as the body's speed; without it a faster game speed would predict a longer step
    // than the runner makes.
    const float travel = std::fmin(player.GetSpeed(), PlayerObject::MaxBodySpeed) * Frame;
    const glm::vec2 next = glm::vec2(RunnerPosition()) + direction * travel;
    const float ahead = glm::dot(tile->Position - next, direction);
    // The window is one step wide, so one frame falls into it. With a step of 0.1 and distances of
    // 0.13, 0.03 and -0.07, the tap comes at 0.03. The small extra keeps rounding from shutting
    // out both frames when they lie at 0.05 and -0.05. Once the centre is farther behind than
    // this, the tap is not made late.
    if (std::fabs(ahead) <= travel * 0.5f + 1e-5f) {
        Tap();
    } else {
        Step(1);
    }
}

bool HeadlessGame::StepPerfectUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        StepPerfect();
        if (done()) return true;
    }
    return false;
}

void HeadlessGame::NudgeRunner(glm::vec2 offset) {
    PlayerObject& runner = Runner();
    const glm::vec3 at = runner.GetTransform().Position();
    const glm::vec2 moved = glm::vec2(at) + offset;
    // Body and transform are set to the same point: the body so that physics goes on from there,
    // the transform so that RunnerPosition shows the move before another frame runs. The depth is
    // kept.
    if (runner.myRigidbody != nullptr) runner.myRigidbody->SetPosition(moved);
    runner.GetTransform().SetPosition({moved, at.z});
}

bool HeadlessGame::IsRunLoaded() const {
    return Scenes().IsLoaded(GamePlaySceneName);
}

PlayerObject& HeadlessGame::Runner() const {
    return FindOn<PlayerObject>("Runner");
}
brindle::Player& HeadlessGame::GetPlayer() const {
    return Runner().Player();
}
TileStepController& HeadlessGame::Stepping() const {
    return FindOn<TileStepController>("Runner");
}
TileRemover& HeadlessGame::Remover() const {
    return FindOn<TileRemover>("Runner");
}
DeathHandler& HeadlessGame::Death() const {
    return FindOn<DeathHandler>("Runner");
}
LevelProceeder& HeadlessGame::Proceeder() const {
    return FindOn<LevelProceeder>("Runner");
}
MapGenerator& HeadlessGame::Map() const {
    return FindOn<MapGenerator>("Map");
}
StartTileManager& HeadlessGame::StartTiles() const {
    return FindOn<StartTileManager>("Map");
}

glm::vec3 HeadlessGame::RunnerPosition() const {
    return Runner().GetTransform().Position();
}

double HeadlessGame::Time() const {
    // The clock belongs to the current context's main loop, so only times taken within one set-up
    // can be subtracted from each other.
    return core::MainLoop().GetClock().Time();
}

}  // namespace brindle
