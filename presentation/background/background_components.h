#pragma once

#include <algorithm>

namespace brindle {

// Entity components of the background world.

// On cluster entities: they turn to face the background camera.
struct BackgroundBillboard {};

// On every entity the background makes (clusters and objects), so a run's end can take them away.
struct BackgroundPart {};

// The rise and sink of an object: its height grows from a flat 0.1 to `scaleTarget`.
struct HeightTweener {
    float scaleTarget = 0.0f;

    float progress() const { return _progress; }
    void progress(float value) { _progress = std::clamp(value, 0.0f, 1.0f); }

private:
    float _progress = 0.0f;
};

struct HeightTweenerAppearing {};
struct HeightTweenerDisappearing {};

// The waits before an object starts to rise and before it starts to sink, counted down on game time
// by the height tweening system (the entity store needs no timer objects then).
struct HeightTweenerAppearDelay {
    float remaining = 0.0f;
};
struct HeightTweenerDisappearDelay {
    float remaining = 0.0f;
};

}  // namespace brindle
