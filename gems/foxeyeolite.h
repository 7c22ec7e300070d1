#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/rx/subscription.h"
#include "gems/secret_gem.h"

namespace brindle {

// A quick sideways swipe during play: released within MAX_SWIPE_TIME of its start, at least
// MIN_SWIPE_DISTANCE screen widths away, more across than up or down.
class Foxeyeolite final : public SecretGem {
public:
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;

    // Judges this frame's first touch; exposed so the rule can be checked without a scene.
    bool CheckSwiped();

protected:
    std::string GetKey() const override { return "secret_gem_foxeyolite"; }
    void SetCollectingCondition() override;

private:
    glm::vec2 _startPos{0.0f};
    double _startTime = 0.0;
    rx::Subscription _updateObserver;
};

}  // namespace brindle
