#include "ui/pelago/ui_element_group.h"

#include <algorithm>
#include <cmath>

namespace pelago::ui {

void UIElementGroup::SetProgress(float progress) {
    _progress = progress;
    _onProgressChanged.OnNext(progress);
}

brindle::rx::Subscription UIElementGroup::Subscribe(std::function<void(float)> onProgressChanged) {
    if (!onProgressChanged) return {};
    onProgressChanged(_progress);
    return _onProgressChanged.Subscribe(
        [callback = std::move(onProgressChanged)](const float& p) { callback(p); });
}

void UIElementGroup::StartTransition(bool on, float transitionTime) {
    _transitionRoutine.Dispose();
    _target = on ? 1.0f : 0.0f;
    _start = _progress;
    _timer = 0.0f;
    // A NaN time would never end the loop; treat it as an instant switch.
    const float time = std::isfinite(transitionTime) ? transitionTime : 0.0f;
    _estimatedTime = std::abs(_target - _start) * time;
    _startFrame = _loop.GetClock().FrameCount();
    const std::uint64_t generation = ++_generation;
    // The first step belongs to the frame of the call.
    const bool running = Step(_loop.GetClock().UnscaledDeltaTime());
    // A subscriber that turned the group again during that step has the last word.
    if (generation != _generation) return;
    _isOn = on;
    if (!running) return;
    _transitionRoutine = _loop.GetRoutines().Start(brindle::core::TimeDomain::Real, [this](float dt) {
        // Started before the routines' turn in this frame: this frame's step has been made already.
        if (_loop.GetClock().FrameCount() == _startFrame) return true;
        return Step(dt);
    });
}

bool UIElementGroup::Step(float deltaSeconds) {
    if (!(_timer <= _estimatedTime)) {
        SetProgress(_target);
        return false;
    }
    _timer += deltaSeconds;
    const float fraction = _estimatedTime > 0.0f ? std::clamp(_timer / _estimatedTime, 0.0f, 1.0f) : 1.0f;
    SetProgress(_start + (_target - _start) * fraction);
    return true;
}

}  // namespace pelago::ui
