#include "runner/player_object.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/memory_trim.h"
#include "engine/physics/scene_bridge.h"
#include "runner/run_taps.h"
#include "runner/touch_input.h"
#include "state/game_speed_setting.h"
#include "state/game_start_data_board.h"
#include "state/level.h"
#include "state/run_speed.h"
#include "state/session.h"

namespace brindle {
namespace {

struct HoldInput {
    rx::ReactiveProperty<bool> property{false};
};

rx::ReactiveProperty<bool>& HoldInputProperty() {
    return GameSession::Get<HoldInput>().property;
}

}  // namespace

PlayerObject::PlayerObject() : _player(std::make_unique<brindle::Player>()) {}

const rx::ReadOnlyReactiveProperty<bool>& PlayerObject::HoldInput() {
    return HoldInputProperty().AsReadOnly();
}

void PlayerObject::SetHoldInput(bool hold) {
    HoldInputProperty().SetValue(hold);
}

bool PlayerObject::Tap() {
    return TouchInput::TouchCount() > 0 && TouchInput::BeganThisFrame(0);
}

void PlayerObject::Stop() {
    if (myRigidbody != nullptr) myRigidbody->SetVelocity({0.0f, 0.0f});
}

void PlayerObject::Halt() {
    _moving = false;
    Stop();
    _player->Finish();
    RunTaps::EndRun(RunTaps::Ending::Finished);
}

void PlayerObject::Awake() {
    // The scene has just been loaded: hand what the last run freed back to the system.
    core::ReleaseFreedMemory();
    // The cleaner is the first to follow the tile under the runner; the stepping order relies on it.
    _tapController.emplace(*_player);
    _tapCleaner.emplace(*_player);
    // Following the stage from creation puts the driver ahead of the map generator and the other
    // stage listeners that subscribe on their first frame.
    Level::Current().Subscribe([this](const int& level) { InstallSpeedController(level); }).AddTo(Lifetime());
}

void PlayerObject::Start() {
    core::MainLoop()
        .GetTimers()
        .After(core::TimeDomain::Game, StartDelay, [this] { _moving = true; })
        .AddTo(Lifetime());
    // The speed is fixed for the whole run: a replay plays at its own, a run at the setting's as it
    // begins. Every step stays 1/60 s of real time and runs speed x 1/60 s of game time, so the
    // track, the death rules and the tap timing keep their game-time meaning and a run is as
    // deterministic as at full speed. The rate ends with the run: a fall and what follows play at
    // full pace.
    const int speed = RunTaps::Replaying() ? RunTaps::ReplaySpeed() : GameSpeedSetting::Percent().Value();
    RunSpeed::Set(speed);
    _clock = &core::MainLoop().GetClock();
    _clock->SetRate(static_cast<float>(RunSpeed::Percent().Value()) /
                    static_cast<float>(GameSpeedSetting::Full));
    RunTaps::OnRunEnd().Subscribe([this](const rx::Unit&) { _clock->SetRate(1.0f); }).AddTo(Lifetime());
    RunTaps::BeginRun({Level::Current().Value(), GameStartDataBoard::IsTurtle, RunSpeed::Percent().Value()});
    Player::OnPlayerDead().Subscribe([](const int& tileId) { RunTaps::Fall(tileId); }).AddTo(Lifetime());
    _player->TileSteppingOn()
        .Subscribe([](Tile* const& tile) {
            if (tile != nullptr) RunTaps::StepOn(tile->Id);
        })
        .AddTo(Lifetime());
    if (GameStartDataBoard::IsTurtle) {
        _player->SetAsTurtle();
        GameStartDataBoard::IsTurtle = false;
    }
    _started = true;
}

void PlayerObject::Update() {
    if (!_started) return;
    RunTaps::AdvanceFrame(core::MainLoop().GetClock().DeltaTime() > 0.0f);
    const bool over = _player->IsDead().Value() || _player->HasFinished().Value();
    if (!over && !HoldInput().Value() && RunTaps::TapDue(Tap())) {
        RunTaps::Accept();
        _tapController->Tap();
    }
    if (_moving && !_player->IsDead().Value()) MovementStep();
}

void PlayerObject::OnDestroy() {
    RunTaps::EndRun(RunTaps::Ending::Left);
    if (_clock) _clock->SetRate(1.0f);
}

void PlayerObject::InstallSpeedController(int level) {
    if (_speedController) _speedController->StopControl();
    _speedController = PlayerSpeedController::ForLevel(level);
    _speedController->StartControl(*_player);
    _player->ResetTurtle();
}

void PlayerObject::MovementStep() {
    if (_speedController) _speedController->UpdateControl();
    _direction.SetValue(_player->Direction().Value());
    const float speed = std::clamp(_player->GetSpeed(), 0.0f, MaxBodySpeed);
    const glm::vec2 direction = glm::normalize(glm::vec2(_direction.Value()));
    if (myRigidbody == nullptr) return;
    myRigidbody->SetVelocity(direction * speed);
    _player->Position = myRigidbody->Position();
}

}  // namespace brindle
