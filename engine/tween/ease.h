#pragma once

#include <array>
#include <string_view>

namespace brindle::tween {

// The standard easing curves; each maps 0 to 0 and 1 to 1. Back and Elastic overshoot on purpose.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1] first, so a late or early frame never extrapolates a curve.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace brindle::tween
