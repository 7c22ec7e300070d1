#pragma once

#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;

// Plays out a fall: stops the runner, lets it hop towards the camera and drop away, and 0.75 s after
// the death switches the game to the game-over state.
class DeathHandler : public scene::Component {
public:
    static constexpr float GameOverDelay = 0.75f;
    static constexpr float FallStartSpeed = -8.0f;
    static constexpr float FallAcceleration = 30.0f;
    // Units dropped after which the fall stops: the runner left the picture long before (about 2 s
    // in), and a picture that no longer changes lets the game-over screen rest.
    static constexpr float FallOutOfSight = 100.0f;

    // The runner it serves: required, so a scene cannot leave it out.
    explicit DeathHandler(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

    void StartFallingAfter(float seconds);
    void StopPlayer();
    bool IsFalling() const { return _falling; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnDeath();

    bool _falling = false;
    float _speed = 0.0f;
    float _fallen = 0.0f;
};

}  // namespace brindle
