/*
 * Runs one replay at a time through the normal game start. Watch() checks the replay, stores a
 * copy, hands its taps to RunTaps, raises the flags and only then starts the stage. From there
 * events drive the shared state: the run's end, a new level start, the main menu, or the per-frame
 * Follow().
 */
#include "replay/replay_watch.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_starter.h"
#include "replay/best_runs.h"
#include "runner/run_taps.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Watch {
    Watch() {
        RunTaps::OnTap()
            .Subscribe([this](const std::uint32_t& frame) {
                // RunTaps reports taps of ordinary runs too; those must not reach OnReplayTap().
                if (replaying.Value()) taps.OnNext(frame);
            })
            .AddTo(lifetime);
        RunTaps::OnRunEnd().Subscribe([this](const rx::Unit&) { EndRun(); }).AddTo(lifetime);
        // A run of the player's own, or the menus, end what a replay left behind.
        GameStarter::OnStartLevel
            .Subscribe([this](int) {
                // A level start raised inside Watch()'s own StartGame call must not stop the
                // replay it has just set up.
                if (!starting) Stop();
            })
            .AddTo(lifetime);
        GameState::OnStateEnter(GameState::State::MainMenu)
            .Subscribe([this](const GameState::State&) { Stop(); })
            .AddTo(lifetime);
        hook = core::MainLoop().AddHook(core::FramePhase::Timers, [this](const core::Clock&) { Follow(); });
    }

    // A replay left alive ends where its run was left.
    void Follow() {
        if (!replaying.Value() || !RunTaps::RunActive()) return;
        // A recorded fall is left to the game's own death sequence. Otherwise a replay of 600
        // frames is ended here once Frames() reaches 600.
        if (replay.outcome.end == RunEnd::Fell || RunTaps::Frames() < replay.outcome.frames) return;
        RunTaps::EndRun(RunTaps::Ending::Left);
        GameState::SetState(GameState::State::MainMenu);
    }

    // Leaves IsReplay set: a stage clear can be reported after the run has ended, and the recorder
    // tells by that flag not to count it. Stop() drops it later. A second call does nothing.
    void EndRun() {
        if (!replaying.Value()) return;
        RunTaps::ClearReplay();
        replaying.SetValue(false);
        speed = 1;
    }

    void Stop() {
        EndRun();
        GameStartDataBoard::IsReplay = false;
    }

    Replay replay;
    bool starting = false;
    int speed = 1;
    rx::ReactiveProperty<bool> replaying{false};
    rx::Subject<std::uint32_t> taps;
    rx::Lifetime lifetime;
    rx::Subscription hook;
};

Watch& Instance() {
    return GameSession::Get<Watch>();
}

}  // namespace

std::string ReplayWatch::Watch(const Replay& replay, GameStarter& starter) {
    // A refusal comes before any state is touched, so whatever was going on stays as it was.
    if (std::string why = ReplayPlayableHere(replay); !why.empty()) {
        core::LogWarning("the replay of stage " + std::to_string(replay.stage) +
                         " cannot be watched: " + why);
        return why;
    }
    auto& watch = Instance();
    watch.replay = replay;
    watch.speed = 1;
    // Taps and flags go in before StartGame, because PlayerObject::Start reads them to choose the
    // run's speed and the turtle.
    RunTaps::SetReplay(watch.replay.taps, watch.replay.speed);
    GameStartDataBoard::IsReplay = true;
    GameStartDataBoard::IsTurtle = replay.turtle;
    watch.replaying.SetValue(true);
    watch.starting = true;
    starter.StartGame(replay.stage);
    watch.starting = false;
    return {};
}

std::string ReplayWatch::Watch(const Replay& replay) {
    scene::GameObject* flow = scene::SceneManager::Main().Find("GameFlow");
    GameStarter* starter = flow != nullptr ? flow->GetComponent<GameStarter>() : nullptr;
    if (starter == nullptr) return "the game has not started yet";
    return Watch(replay, *starter);
}

rx::ReadOnlyReactiveProperty<bool> ReplayWatch::Replaying() {
    return Instance().replaying.AsReadOnly();
}

int ReplayWatch::Speed() {
    auto& watch = Instance();
    // A speed set outside a replay has no effect: it reads as 1 here, and Watch() resets it.
    return watch.replaying.Value() ? watch.speed : 1;
}

void ReplayWatch::SetSpeed(int speed) {
    Instance().speed = std::clamp(speed, 1, MaxSpeed);
}

rx::Observable<std::uint32_t> ReplayWatch::OnReplayTap() {
    return Instance().taps.AsObservable();
}

}  // namespace brindle
