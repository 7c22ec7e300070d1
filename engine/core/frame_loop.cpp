/*
 * Runs a frame as one fixed sequence: the clock advances first, so hooks, timers and routines all
 * work from the new time, and the hook lists then run around the timers and routines. The
 * fixed-step driver feeds the same sequence a constant delta.
 */
#include "engine/core/frame_loop.h"

#include "engine/core/installed.h"

namespace brindle::core {

FrameLoop::FrameLoop() {
    for (auto& hooks : _hooks) hooks = std::make_shared<HookList>();
}

rx::Subscription FrameLoop::AddHook(FramePhase phase, Hook hook) {
    // The phase value is the array index, so the enumerators must count up from 0 and stay below
    // FramePhaseCount.
    return HookList::Add(_hooks[static_cast<std::size_t>(phase)], std::move(hook));
}

void FrameLoop::RunHooks(FramePhase phase) {
    _hooks[static_cast<std::size_t>(phase)]->Invoke(_clock);
}

void FrameLoop::RunFrame(float realDeltaSeconds) {
    _clock.Advance(realDeltaSeconds);
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::Start);
    RunHooks(FramePhase::Update);
    _routines.PublishUpdate();
    _timers.Tick();
    _routines.Tick();
    RunHooks(FramePhase::Timers);
    RunHooks(FramePhase::LateUpdate);
    _routines.PublishLateUpdate();
    RunHooks(FramePhase::Render);
}

void FrameLoop::Reset() {
    _timers.CancelAll();
    _routines.StopAll();
    _clock.Reset();
}

void FixedStepDriver::Run(int frames) {
    for (int i = 0; i < frames; ++i) _loop.RunFrame(Step);
}

// The condition is tested only after a frame, so one frame runs even if it already holds; with
// maxFrames at 0 the result is false.
bool FixedStepDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        _loop.RunFrame(Step);
        if (done()) return true;
    }
    return false;
}

FrameLoop& MainLoop() {
    return Installed<FrameLoop>("core::MainLoop()");
}

}  // namespace brindle::core
