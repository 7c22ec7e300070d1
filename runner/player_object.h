#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>

#include "engine/core/clock.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "runner/player_speed_controller.h"
#include "track/tap_cleaner.h"
#include "track/tap_controller.h"

namespace brindle::physics {
class Rigidbody2D;
}

namespace brindle {

// The runner's driver: owns the model and the tap handling, turns the model's speed and direction
// into the body's velocity every frame and writes the body's position back into the model. Every
// other runner component reaches the model through Player().
class PlayerObject : public scene::Component {
public:
    static constexpr float StartDelay = 0.35f;
    static constexpr float MaxBodySpeed = 7.2f;

    // Set in the scene: the runner's body (dynamic, no gravity).
    physics::Rigidbody2D* myRigidbody = nullptr;

    PlayerObject();

    brindle::Player& Player() { return *_player; }
    const brindle::Player& Player() const { return *_player; }
    brindle::TapController& TapController() { return *_tapController; }
    const rx::ReadOnlyReactiveProperty<glm::ivec2>& Direction() const { return _direction.AsReadOnly(); }
    // Whether the 0.35 s start delay is over and the movement step runs.
    bool IsMoving() const { return _moving; }

    // While held, screen taps are dropped, not queued (the in-game tutorial holds it).
    static const rx::ReadOnlyReactiveProperty<bool>& HoldInput();
    static void SetHoldInput(bool hold);

    void Stop();
    // Stops the runner and keeps it still from now on, its run finished (the end of the last stage).
    void Halt();
    // The first touch began in this frame; holding or a second finger does nothing.
    static bool Tap();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InstallSpeedController(int level);
    void MovementStep();

    std::unique_ptr<brindle::Player> _player;
    std::optional<brindle::TapController> _tapController;
    std::optional<TapCleaner> _tapCleaner;
    std::unique_ptr<PlayerSpeedController> _speedController;
    rx::ReactiveProperty<glm::ivec2> _direction{glm::ivec2{0, 1}};
    bool _started = false;
    // The clock of the context this runner plays in (a ghost's is not the player's).
    core::Clock* _clock = nullptr;
    bool _moving = false;
};

}  // namespace brindle
