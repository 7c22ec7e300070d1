#include "runner/touch_input.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace brindle {
namespace {

struct Touch {
    int pointer = 0;
    bool began = false;
};

struct Event {
    int pointer = 0;
    bool press = false;
};

struct State {
    std::array<Touch, TouchInput::MaxTouches> touches{};
    std::size_t count = 0;
    std::array<Event, TouchInput::MaxPendingEvents> pending{};
    std::size_t pendingCount = 0;
    // Releases of touches that began in the frame being applied: held over one frame, so a click
    // shorter than a frame still shows as a touch that began and is down.
    std::array<int, TouchInput::MaxTouches> deferred{};
    std::size_t deferredCount = 0;
};

State& Instance() {
    static State state;
    static rx::Subscription hook = core::MainLoop().AddHook(
        core::FramePhase::Input, [](const core::Clock&) { TouchInput::BeginFrame(); });
    return state;
}

std::size_t Find(const State& s, int pointer) {
    for (std::size_t i = 0; i < s.count; ++i) {
        if (s.touches[i].pointer == pointer) return i;
    }
    return s.count;
}

void Remove(State& s, std::size_t index) {
    for (std::size_t i = index + 1; i < s.count; ++i) s.touches[i - 1] = s.touches[i];
    --s.count;
}

void Queue(int pointer, bool press) {
    State& s = Instance();
    if (s.pendingCount == s.pending.size()) {
        core::LogWarning("TouchInput: more than 64 touch events in one frame; dropping the rest");
        return;
    }
    s.pending[s.pendingCount++] = {pointer, press};
}

}  // namespace

void TouchInput::Press(int pointer) {
    Queue(pointer, true);
}

void TouchInput::Release(int pointer) {
    Queue(pointer, false);
}

std::size_t TouchInput::TouchCount() {
    return Instance().count;
}

bool TouchInput::BeganThisFrame(std::size_t index) {
    const State& s = Instance();
    return index < s.count && s.touches[index].began;
}

void TouchInput::BeginFrame() {
    State& s = Instance();
    for (std::size_t i = 0; i < s.count; ++i) s.touches[i].began = false;
    for (std::size_t i = 0; i < s.deferredCount; ++i) {
        const std::size_t at = Find(s, s.deferred[i]);
        if (at < s.count) Remove(s, at);
    }
    s.deferredCount = 0;
    for (std::size_t e = 0; e < s.pendingCount; ++e) {
        const Event event = s.pending[e];
        const std::size_t at = Find(s, event.pointer);
        if (event.press) {
            if (at < s.count || s.count == s.touches.size()) continue;
            s.touches[s.count++] = {event.pointer, true};
        } else if (at < s.count) {
            if (s.touches[at].began) {
                const bool alreadyDeferred =
                    std::find(
                        s.deferred.begin(), s.deferred.begin() + static_cast<std::ptrdiff_t>(s.deferredCount),
                        event.pointer) != s.deferred.begin() + static_cast<std::ptrdiff_t>(s.deferredCount);
                if (!alreadyDeferred) s.deferred[s.deferredCount++] = event.pointer;
            } else {
                Remove(s, at);
            }
        }
    }
    s.pendingCount = 0;
}

void TouchInput::Reset() {
    State& s = Instance();
    s.count = 0;
    s.pendingCount = 0;
    s.deferredCount = 0;
}

}  // namespace brindle
