#include "replay/ghost_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "replay/best_runs.h"
#include "runner/player_object.h"
#include "runner/run_taps.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/ghost_setting.h"
#include "state/level.h"
#include "state/session.h"
#include "state/side_simulation.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {
namespace {

constexpr const char* WorldScene = "GhostWorld";
constexpr const char* RunScene = "GhostRun";

// The start values are process-wide; the ghost's run reads and clears them as any run does, so the
// player's are put back after every step, and the ghost's run counts as a replay (it keeps nothing).
class BoardScope {
public:
    BoardScope()
        : _level(GameStartDataBoard::Level),
          _turtle(GameStartDataBoard::IsTurtle),
          _replay(GameStartDataBoard::IsReplay) {
        GameStartDataBoard::IsReplay = true;
    }
    BoardScope(const BoardScope&) = delete;
    BoardScope& operator=(const BoardScope&) = delete;
    ~BoardScope() {
        GameStartDataBoard::Level = _level;
        GameStartDataBoard::IsTurtle = _turtle;
        GameStartDataBoard::IsReplay = _replay;
    }

private:
    int _level;
    bool _turtle;
    bool _replay;
};

void StepSide(int frames) {
    core::FixedStepDriver(core::MainLoop()).Run(frames);
}

// The ghost's side of the session: its engine context with the pools, the run it plays, and its taps.
struct Side {
    std::unique_ptr<engine::Context> context;
    std::vector<std::uint32_t> taps;
    std::uint32_t frames = 0;  // of the best run
    PlayerObject* runner = nullptr;
    bool running = false;

    void Make(const GhostScenes& scenes) {
        context = std::make_unique<engine::Context>(engine::Context::Side{});
        engine::Context::Use use(*context);
        BoardScope board;
        scene::SceneManager& manager = scene::SceneManager::Main();
        SideSimulation::Mark();
        manager.Register(WorldScene, scenes.world);
        manager.Register(RunScene, scenes.run);
        manager.LoadAdditive(WorldScene);
        StepSide(1 + scenes.worldFillFrames);
        taps.reserve(RunTaps::Capacity);
    }

    void Begin(const Replay& best) {
        taps.assign(best.taps.begin(), best.taps.end());
        frames = best.outcome.frames;
        engine::Context::Use use(*context);
        BoardScope board;
        scene::SceneManager& manager = scene::SceneManager::Main();
        if (manager.IsLoaded(RunScene)) {
            manager.Unload(RunScene);
            StepSide(1);
        }
        GameStartDataBoard::Level = best.stage;
        GameStartDataBoard::IsTurtle = best.turtle;
        GameState::SetState(GameState::State::Playing);
        Level::SetCurrentLevel(best.stage);
        RunTaps::SetReplay(taps, best.speed);
        manager.LoadAdditive(RunScene);
        StepSide(1);
        scene::GameObject* object = manager.Find("Runner");
        runner = object != nullptr ? object->GetComponent<PlayerObject>() : nullptr;
    }

    // One frame of the ghost's run; false once it has fallen or played all its frames.
    bool Step() {
        engine::Context::Use use(*context);
        BoardScope board;
        StepSide(1);
        return !runner->Player().IsDead().Value() && RunTaps::Frames() < frames;
    }
};

Side& TheSide() {
    return GameSession::Get<Side>();
}

}  // namespace

bool GhostRun::Running() {
    const Side* side = GameSession::Find<Side>();
    return side != nullptr && side->running;
}

void GhostRun::Start() {
    const int stage = Level::Current().Value();
    // A replay watched, or played headless, races nothing.
    if (!GhostSetting::On() || GameStartDataBoard::IsReplay || RunTaps::Replaying()) return;
    if (TutorialManager::IsTutorial(stage)) return;
    const Replay* best = BestRuns::Of(stage);
    if (best == nullptr) return;
    Side& side = TheSide();
    if (!side.context) side.Make(_scenes);
    side.Begin(*best);
    if (side.runner == nullptr) return;
    _running = true;
    side.running = true;
    // The ghost has played the run's first frame with the player's; the next is this frame's Update's.
    _banked = -1.0;
    _pose.shown = true;
    _pose.opacity = 1.0f;
    _previous = side.runner->GetTransform().Position();
    ReadPose(0.0f);

    RunTaps::OnRunEnd().Subscribe([this](const rx::Unit&) { Stop(); }).AddTo(Lifetime());
    GhostSetting::OnProperty()
        .Subscribe([this](const bool& on) {
            if (on) return;
            Stop();
            _fading = false;
            _pose.shown = false;
        })
        .AddTo(Lifetime());
}

void GhostRun::Update() {
    if (!_running && !_fading) return;
    const float delta = core::MainLoop().GetClock().DeltaTime();
    if (_running) {
        _banked += delta / core::FixedStepDriver::Step;
        // Whole frames of the player's game time, within a rounding of its clock.
        while (_running && _banked >= 1.0 - 1e-3) {
            _banked -= 1.0;
            StepGhost();
        }
        if (_running) ReadPose(static_cast<float>(std::clamp(_banked, 0.0, 1.0)));
    }
    if (_fading) {
        _pose.opacity = std::max(0.0f, _pose.opacity - delta / FadeSeconds);
        if (_pose.opacity <= 0.0f) {
            _fading = false;
            _pose.shown = false;
        }
    }
}

void GhostRun::StepGhost() {
    Side& side = TheSide();
    _previous = side.runner->GetTransform().Position();
    const bool on = side.Step();
    if (!on) {
        ReadPose(0.0f);
        Stop();
    }
}

// Between two frames of the ghost's run (slowed play), it stands as far ahead of its last frame as
// the game time banked: its motion is straight within a frame.
void GhostRun::ReadPose(float ahead) {
    const PlayerObject& runner = *TheSide().runner;
    const Player& player = runner.Player();
    const glm::vec3 now = runner.GetTransform().Position();
    _pose.position = player.IsDead().Value() ? now : now + (now - _previous) * ahead;
    _pose.direction = player.Direction().Value();
    _pose.jumping = player.IsJumping().Value();
    _pose.jumpTime = player.JumpTime;
    _pose.dead = player.IsDead().Value();
}

void GhostRun::Stop() {
    if (!_running) return;
    _running = false;
    _fading = true;
    TheSide().running = false;
}

void GhostRun::OnDestroy() {
    if (Side* side = GameSession::Find<Side>()) side->running = false;
}

}  // namespace brindle
