#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/random/random.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Image;
}

namespace brindle {

// Chips of rock knocked off the gem's stone by a hit: each Play sends `count` of the chips flying out from
// the middle of this object's rectangle, up and to the sides, falling back under `gravity`, shrinking and
// fading over `lifetime`. Runs on real time, as the reveal screen does. The chips are made by the scene,
// inactive, and are taken in turn; nothing is allocated on a hit. A chip still flying when its turn comes
// again starts over.
class StoneBreakParticles : public scene::Component {
public:
    // Set in the scene.
    std::vector<canvas::Image*> chips;  // children of this object, pressed through (no raycast)
    int chipsPerBurst = 5;              // the first hit's; one more with each hit after it
    int chipsPerBreak = 12;             // the hit that breaks the stone open
    float lifetime = 0.55f;
    float minSpeed = 260.0f;  // canvas units per second
    float maxSpeed = 520.0f;
    float gravity = 1400.0f;
    float chipSize = 34.0f;
    float startRadius = 50.0f;  // chips come off the stone's face this far out, towards their way

    explicit StoneBreakParticles(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    void Play(int count);
    // Chips still in the air.
    int Flying() const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Chip {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
        bool flying = false;
    };
    void Place(std::size_t i);

    core::FrameLoop& _loop;
    std::vector<Chip> _state;
    std::size_t _next = 0;
    // Its own sequence: a hit never moves the generator the tracks are drawn from.
    random::IndependentRandom _random{0x5704E};
};

}  // namespace brindle
