/*
 * Turns the runner's death into a fall and then the game-over state. OnDeath() stops the body and
 * sets two game-time timers: one starts the fall that Update() then moves frame by frame, the
 * other ends the game. Both are tied to the component's lifetime.
 */
#include "runner/death_handler.h"

#include "engine/core/frame_loop.h"
#include "engine/scene/transform.h"
#include "progress/level_progress_manager.h"
#include "runner/player_object.h"
#include "state/game_state.h"

namespace brindle {

void DeathHandler::Start() {
    playerObject->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead) OnDeath();
        })
        .AddTo(Lifetime());
}

void DeathHandler::OnDeath() {
    playerObject->Stop();
    StartFallingAfter(0.0f);
    core::MainLoop()
        .GetTimers()
        .After(core::TimeDomain::Game, GameOverDelay,
               [] {
                   // The state changes before the progress is cleared, so handlers run by the
                   // change can still read it.
                   GameState::SetState(GameState::State::GameOver);
                   LevelProgressManager::ClearRealtimeProgress();
               })
        .AddTo(Lifetime());
}

void DeathHandler::StartFallingAfter(float seconds) {
    core::MainLoop()
        .GetTimers()
        .After(core::TimeDomain::Game, seconds,
               [this] {
                   _speed = FallStartSpeed;
                   _fallen = 0.0f;
                   _falling = true;
               })
        .AddTo(Lifetime());
}

void DeathHandler::StopPlayer() {
    playerObject->Stop();
}

void DeathHandler::Update() {
    if (!_falling || _fallen > FallOutOfSight) return;
    const float dt = core::MainLoop().GetClock().DeltaTime();
    // Negative z is towards the camera. From -8 at 30 per second squared the hop turns after about
    // 0.27 s, some 1.07 units up, and _fallen is negative until the runner is back at its starting
    // depth.
    _speed += FallAcceleration * dt;
    GetTransform().Translate({0.0f, 0.0f, _speed * dt});
    _fallen += _speed * dt;
}

}  // namespace brindle
