#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/frame_loop.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace pelago::ui {

// The show-and-hide state of a panel: a progress from 0 (off) to 1 (on) that its elements follow.
// TurnOn/TurnOff move it at 1/transitionTime per second of real time (so it runs while the game is
// paused), from wherever it is. At rest nothing runs.
class UIElementGroup : public brindle::scene::Component {
public:
    explicit UIElementGroup(brindle::core::FrameLoop& loop = brindle::core::MainLoop()) : _loop(loop) {}

    bool turnedOnOnStart = false;

    float Progress() const { return _progress; }
    // Notifies every subscriber, even when the value is unchanged.
    void SetProgress(float progress);

    // The direction of the last TurnOn (true) or TurnOff (false); false before either.
    bool IsOn() const { return _isOn; }
    bool IsTransitioning() const { return _transitionRoutine.IsActive(); }

    // `transitionTime` is the time of a full sweep; the first step uses this frame's delta at once.
    void TurnOn(float transitionTime) { StartTransition(true, transitionTime); }
    void TurnOff(float transitionTime) { StartTransition(false, transitionTime); }

    // Calls back at once with the current progress, then on every change, until the handle goes.
    [[nodiscard]] brindle::rx::Subscription Subscribe(std::function<void(float)> onProgressChanged);

protected:
    void Awake() override { _progress = turnedOnOnStart ? 1.0f : 0.0f; }

private:
    void StartTransition(bool on, float transitionTime);
    // One pass of the transition loop; false once it has ended.
    bool Step(float deltaSeconds);

    brindle::core::FrameLoop& _loop;
    float _progress = 0.0f;
    bool _isOn = false;
    brindle::rx::Subject<float> _onProgressChanged;

    brindle::rx::Subscription _transitionRoutine;
    float _start = 0.0f;
    float _target = 0.0f;
    float _timer = 0.0f;
    float _estimatedTime = 0.0f;
    std::int64_t _startFrame = 0;
    std::uint64_t _generation = 0;
};

}  // namespace pelago::ui
