#include "gems/foxeyeolite.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/canvas/canvas.h"
#include "engine/core/frame_loop.h"
#include "runner/touch_input.h"
#include "state/game_state.h"

namespace brindle {

void Foxeyeolite::SetCollectingCondition() {
    _updateObserver = core::MainLoop().GetRoutines().EveryUpdate().Subscribe([this](const float&) {
        if (GameState::CurrentState().Value() != GameState::State::Playing) return;
        if (!CheckSwiped()) return;
        _updateObserver.Dispose();
        Collect();
    });
}

bool Foxeyeolite::CheckSwiped() {
    const TouchInput::FirstTouchState touch = TouchInput::FirstTouch();
    if (touch.phase == TouchInput::Phase::None) return false;
    // One divisor for both axes, so a distance is in screen widths whichever way it points.
    const float width = canvas::Canvas::ScreenSize().x;
    if (width <= 0.0f) return false;
    const glm::vec2 position = touch.position / width;
    const double now = core::MainLoop().GetClock().Time();
    if (touch.phase == TouchInput::Phase::Began) {
        _startPos = position;
        _startTime = now;
    }
    if (touch.phase != TouchInput::Phase::Ended) return false;
    // Frame times add up in floating point: a swipe of exactly 30 frames must still count.
    constexpr double Tolerance = 1e-6;
    if (now - _startTime > static_cast<double>(MAX_SWIPE_TIME) + Tolerance) return false;
    const glm::vec2 d = position - _startPos;
    if (glm::length(d) < MIN_SWIPE_DISTANCE) return false;
    return std::abs(d.x) > std::abs(d.y);
}

}  // namespace brindle
