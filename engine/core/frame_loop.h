#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/frame_routines.h"
#include "engine/core/timers.h"
#include "engine/rx/callback_list.h"
#include "engine/rx/subscription.h"

namespace brindle::core {

// The phases of one frame, in the order they run.
enum class FramePhase {
    Input,       // platform events become taps
    Physics,     // physics step, then the trigger callbacks it queued
    Start,       // Start of components created since the last frame
    Update,      // Update of every component, then the EveryUpdate stream
    Timers,      // due timers, then per-frame routines, then this phase's hooks (tweens)
    LateUpdate,  // LateUpdate of every component, then the EveryLateUpdate stream
    Render,
};
inline constexpr std::size_t FramePhaseCount = 7;

// One frame of the game: advance the clock, then run the phases in order. Modules register a hook
// into a phase; hooks of a phase run in registration order. Main thread only.
class FrameLoop {
public:
    using Hook = std::function<void(const Clock&)>;

    FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    rx::Subscription AddHook(FramePhase phase, Hook hook);

    void RunFrame(float realDeltaSeconds);

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Timers& GetTimers() { return _timers; }
    FrameRoutines& GetRoutines() { return _routines; }

    // Back to time 0 with no timers or routines; hooks stay registered (their owners hold them).
    // For tests and the headless harness between runs.
    void Reset();

private:
    using HookList = rx::detail::CallbackList<const Clock&>;
    void RunHooks(FramePhase phase);

    Clock _clock;
    Timers _timers{_clock};
    FrameRoutines _routines{_clock};
    std::array<std::shared_ptr<HookList>, FramePhaseCount> _hooks;
};

// Runs frames of a fixed 1/60 s for headless runs: real and game time advance by the step per frame,
// game time scaled by the time scale. Deterministic for the same inputs.
class FixedStepDriver {
public:
    static constexpr float Step = 1.0f / 60.0f;

    explicit FixedStepDriver(FrameLoop& loop) : _loop(loop) {}

    void Run(int frames);
    // Runs frames until `done` holds after a frame, at most `maxFrames`; tells whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    FrameLoop& _loop;
};

// The game's frame loop, created on first use. Static registries and components reach the clock,
// timers and routines through it (MainLoop().GetTimers().After(...)). Handles that outlive it at
// process exit are inert.
FrameLoop& MainLoop();

}  // namespace brindle::core
