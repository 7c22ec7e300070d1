#pragma once

#include <memory>

#include "player/player.h"

namespace brindle {

// Per-stage control of the runner's speed; the driver installs one for every stage it enters.
class PlayerSpeedController {
public:
    virtual ~PlayerSpeedController() = default;

    virtual void StartControl(Player& player) = 0;
    virtual void UpdateControl() = 0;
    virtual void StopControl() = 0;

    // The controller of `level`, from the stage's tuning.
    static std::unique_ptr<PlayerSpeedController> ForLevel(int level);

protected:
    PlayerSpeedController() = default;
    PlayerSpeedController(const PlayerSpeedController&) = default;
    PlayerSpeedController& operator=(const PlayerSpeedController&) = default;
};

// A constant speed and multiplier for the whole stage; entering the stage also ends rabbit mode.
class SteadySpeedController final : public PlayerSpeedController {
public:
    SteadySpeedController(float speed, float multiplier) : _speed(speed), _multiplier(multiplier) {}

    void StartControl(Player& player) override;
    void UpdateControl() override {}
    void StopControl() override {}

private:
    float _speed;
    float _multiplier;
};

}  // namespace brindle
