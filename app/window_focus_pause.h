#pragma once

namespace brindle::core {
class Clock;
}

namespace brindle {

// Stops game time while the window is in the background and gives it back on return. Only game
// time stops: real time runs on, so the UI's animations finish. If something else changed the time
// scale while the window was away (the tutorial pausing or resuming), its value is kept.
class FocusPause {
public:
    explicit FocusPause(core::Clock& clock) : _clock(clock) {}

    void SetFocused(bool focused);
    bool IsPaused() const { return _paused; }

private:
    core::Clock& _clock;
    float _savedScale = 1.0f;
    bool _paused = false;
};

}  // namespace brindle
