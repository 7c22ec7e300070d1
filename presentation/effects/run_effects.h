#pragma once

#include "engine/scene/component.h"
#include "presentation/effects/particle_bursts.h"

namespace brindle {

class PlayerObject;

// Where the player's eye is during a run: a burst of gold on a star, of cyan on a gem piece and of
// white on each perfect tap (fuller the longer the run of them), a soft trail behind the runner at
// speed (not while the player asks for less motion), and a cloud of dust where the runner falls.
class RunEffects : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    ParticleBursts* bursts = nullptr;
    BurstStyle star;
    BurstStyle gem;
    BurstStyle perfect;
    BurstStyle fall;
    // The trail: one dot every `trailInterval` seconds while the effective speed is at least this.
    float trailSpeed = 4.0f;
    float trailInterval = 0.03f;
    BurstStyle trail;
    // Each perfect tap in a row adds this many dots to the burst, up to `perfectExtraMax`.
    int perfectExtraPerStreak = 2;
    int perfectExtraMax = 10;

    // Whether a runner at `speed` leaves a trail.
    bool Trails(float speed) const;

protected:
    void Awake() override;
    void Update() override;

private:
    glm::vec3 RunnerAt() const;

    float _sinceTrail = 0.0f;
};

}  // namespace brindle
