#pragma once

#include <glm/vec2.hpp>

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "track/i_player.h"
#include "track/tap.h"
#include "track/tile.h"

namespace brindle {

// The engine-free model of the runner: the tile under it, jumping, dead, direction, speed and the
// turtle and rabbit modes. The player driver moves the body and writes `Position` back every frame;
// taps act on it through IPlayer; everything else only observes. Main thread only.
class Player final : public IPlayer {
public:
    static constexpr float InitialSpeed = 5.0f;
    static constexpr float RabbitFactor = 1.2f;
    static constexpr float TurtleFactor = 0.8f;
    static constexpr float TurtleMaxSpeed = 4.0f;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() override = default;

    // Seconds of the current (or last) jump; written only by Jump.
    float JumpTime = 0.0f;
    // Written every frame by the player driver from the physics body.
    glm::vec2 Position{0.0f, 0.0f};

    const rx::ReadOnlyReactiveProperty<Tile*>& TileSteppingOn() const override {
        return _tileSteppingOn.AsReadOnly();
    }
    const rx::ReadOnlyReactiveProperty<bool>& IsJumping() const { return _isJumping.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<bool>& IsDead() const override { return _isDead.AsReadOnly(); }
    // The runner stands at the end of the track: the run is over without a fall, and nothing of it
    // may still fall, die or vanish.
    const rx::ReadOnlyReactiveProperty<bool>& HasFinished() const { return _hasFinished.AsReadOnly(); }
    // Always one of up, left, down, right.
    const rx::ReadOnlyReactiveProperty<glm::ivec2>& Direction() const { return _direction.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<float>& Speed() const { return _speed.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<float>& SpeedMultiplier() const {
        return _speedMultiplier.AsReadOnly();
    }
    const rx::ReadOnlyReactiveProperty<bool>& IsTurtle() const { return _isTurtle.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<bool>& IsRabbit() const { return _isRabbit.AsReadOnly(); }
    rx::Observable<rx::Unit> OnTurn() const { return _onTurn.AsObservable(); }

    // The id of the tile stepped on at the moment of death, 0 when there was none. Outlives runners:
    // subscribers release it themselves.
    static rx::Observable<int> OnPlayerDead() { return DeadEvents().AsObservable(); }
    // Rabbit mode started while turtle mode was on.
    static inline rx::StaticEvent<> OnTurtleRabbit;

    // Observers see a change only when the tile differs.
    void StepOnTile(Tile* tile) { _tileSteppingOn.SetValue(tile); }
    // Also true before any tile has been stepped on: the runner is still at the start.
    bool OnStartTile() const override;

    // Starts (or restarts, in mid-air) a jump of GetJumpMultiplier tile lengths; lands on game time.
    void Jump(const Tap& tap) override;
    // Tile lengths the jump covers: longer when the tap comes well before the jump tile's centre.
    float GetJumpMultiplier(const Tap& tap) const;
    void Land() { _isJumping.SetValue(false); }

    void TurnLeft() override;
    void TurnRight() override;

    // Does nothing once the run has finished.
    void Die();
    void Finish() { _hasFinished.SetValue(true); }

    void SetSpeed(float speed) { _speed.SetValue(speed); }
    void SetSpeedMultiplier(float factor) { _speedMultiplier.SetValue(factor); }
    // Rabbit mode replaces the stage's multiplier; turtle mode slows and caps the result.
    float GetSpeed() const;

    void SetAsRabbit();
    void ResetRabbit() { _isRabbit.SetValue(false); }
    void SetAsTurtle() { _isTurtle.SetValue(true); }
    void ResetTurtle() { _isTurtle.SetValue(false); }

private:
    static rx::Subject<int>& DeadEvents();

    rx::ReactiveProperty<Tile*> _tileSteppingOn{nullptr};
    rx::ReactiveProperty<bool> _isJumping{false};
    rx::ReactiveProperty<bool> _isDead{false};
    rx::ReactiveProperty<bool> _hasFinished{false};
    rx::ReactiveProperty<glm::ivec2> _direction{glm::ivec2{0, 1}};
    rx::ReactiveProperty<float> _speed{InitialSpeed};
    rx::ReactiveProperty<float> _speedMultiplier{1.0f};
    rx::ReactiveProperty<bool> _isTurtle{false};
    rx::ReactiveProperty<bool> _isRabbit{false};
    rx::Subject<rx::Unit> _onTurn;
    // Pending landing; cancelled with the runner, so it never calls back into a destroyed one.
    rx::Subscription _jumpTimer;
};

}  // namespace brindle
