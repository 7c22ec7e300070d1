#pragma once

#include <glm/vec2.hpp>

#include "engine/core/frame_loop.h"
#include "engine/entities/world.h"
#include "engine/scene/component.h"

namespace brindle {

// Makes the background's objects rise and sink: over 0.25 s each way, growing from a flat 0.1 to
// their target height with a small overshoot, wide and squat while short, and climbing from below
// their cluster's centre line up to it. With reduce motion on they appear and vanish in one step.
class BackgroundHeightTweeningSystem : public scene::Component {
public:
    static constexpr float TweeningTime = 0.25f;
    static constexpr float MinScaleTarget = 0.4f;
    static constexpr float MaxScaleTarget = 0.7f;
    static constexpr float MaxWidthScale = 1.2f;

    explicit BackgroundHeightTweeningSystem(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    // Set in the scene: the store (none: the background's shared one).
    entities::World* world = nullptr;

    // -2 (progress - 0.75)^2 + 1.125: 0 at 0, a peak of 1.125 at 0.75, 1 at 1.
    static float Evaluate(float progress);
    // The (width, height) scales of an object tweened to `scaleTarget`, at `progress`.
    static glm::vec2 Scales(float scaleTarget, float progress);

    // One pass over the store, `deltaSeconds` of game time.
    void Step(float deltaSeconds);

protected:
    void Awake() override;
    void Update() override;

private:
    core::FrameLoop& _loop;
};

// Keeps the background's clusters, and with them their objects, facing the background camera.
class BackgroundBillboardSystem : public scene::Component {
public:
    entities::World* world = nullptr;

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace brindle
