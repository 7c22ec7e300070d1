/*
 * Accumulates real time and scaled game time from one cleaned frame delta; the setters only store
 * factors, which the next Advance multiplies in.
 */
#include "engine/core/clock.h"

#include <cmath>

namespace brindle::core {

void Clock::Advance(float realDeltaSeconds) {
    const float delta =
        (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f) ? realDeltaSeconds : 0.0f;
    _unscaledDeltaTime = delta;
    // At scale 0.5 and rate 0.5, a 0.02 s frame moves game time by 0.005 s.
    _deltaTime = delta * _timeScale * _rate;
    _realTime += static_cast<double>(delta);
    _time += static_cast<double>(_deltaTime);
    ++_frameCount;
}

void Clock::SetTimeScale(float scale) {
    _timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

void Clock::SetRate(float rate) {
    _rate = (std::isfinite(rate) && rate > 0.0f && rate <= 1.0f) ? rate : 1.0f;
}

}  // namespace brindle::core
