/*
 * Buffers touch events as they are fed and applies them in one batch per frame, so between two
 * frames readers see a steady picture. Press, Move, Release and Cancel go through Queue into the
 * pending array; BeginFrame first ages what the last frame left, then plays the batch in the order
 * it was fed. Each event can update two separate records in the shared State: the list of touches
 * that are down, and the gesture of a single touch with its position and phase.
 */
#include "runner/touch_input.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Touch {
    int pointer = 0;
    bool began = false;
};

enum class Kind { Press, Move, Release, Cancel };

struct Event {
    int pointer = 0;
    bool press = false;
    Kind kind = Kind::Press;
    glm::vec2 position{0.0f};
};

// The gesture of the first touch, apart from the tap list: a swipe needs where it went and how it
// ended, which the tap logic never asks.
struct Gesture {
    int pointer = -1;
    TouchInput::Phase phase = TouchInput::Phase::None;
    glm::vec2 position{0.0f};
    // An end fed in the frame the touch began waits one frame, as a tap does.
    TouchInput::Phase deferredEnd = TouchInput::Phase::None;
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
    Gesture gesture;
    // Touches move on at the start of every frame of the context's loop.
    rx::Subscription hook = core::MainLoop().AddHook(core::FramePhase::Input,
                                                     [](const core::Clock&) { TouchInput::BeginFrame(); });
};

State& Instance() {
    return GameSession::Get<State>();
}

std::size_t Find(const State& s, int pointer) {
    for (std::size_t i = 0; i < s.count; ++i) {
        if (s.touches[i].pointer == pointer) return i;
    }
    return s.count;
}

// Shifts the later touches down instead of moving the last one into the gap, because the index
// order is the order the touches began. The index must be below s.count.
void Remove(State& s, std::size_t index) {
    for (std::size_t i = index + 1; i < s.count; ++i) s.touches[i - 1] = s.touches[i];
    --s.count;
}

void Queue(int pointer, Kind kind, glm::vec2 position = {}, bool hasPosition = false) {
    State& s = Instance();
    if (s.pendingCount == s.pending.size()) {
        core::LogWarning("TouchInput: more than 64 touch events in one frame; dropping the rest");
        return;
    }
    // A release without a position ends where the touch last was.
    if (!hasPosition && kind != Kind::Press) position = {-1.0f, -1.0f};
    s.pending[s.pendingCount++] = {pointer, kind == Kind::Press, kind, position};
}

void ApplyGesture(Gesture& g, const Event& event) {
    using Phase = TouchInput::Phase;
    if (event.kind == Kind::Press) {
        // A gesture starts only from a press that arrives while none is tracked. A second finger
        // already down is not taken over when the first one lifts.
        if (g.phase != Phase::None) return;
        g = {event.pointer, Phase::Began, event.position, Phase::None};
        return;
    }
    if (event.pointer != g.pointer || g.phase == Phase::None || g.phase == Phase::Ended ||
        g.phase == Phase::Cancelled)
        return;
    // A negative x marks an event fed without a position; the gesture then keeps its last one.
    if (event.position.x >= 0.0f) g.position = event.position;
    if (event.kind == Kind::Move) return;
    const Phase end = event.kind == Kind::Cancel ? Phase::Cancelled : Phase::Ended;
    if (g.phase == Phase::Began) {
        g.deferredEnd = end;
    } else {
        g.phase = end;
    }
}

// Runs once a frame, before the new events: run after them, it would turn a fresh Began into Held
// and wipe a fresh Ended before game code read either. A press and release fed together read as
// Began in the first frame, Ended in the second and None in the third.
void AdvanceGesture(Gesture& g) {
    using Phase = TouchInput::Phase;
    switch (g.phase) {
        case Phase::Began:
            g.phase = g.deferredEnd != Phase::None ? g.deferredEnd : Phase::Held;
            g.deferredEnd = Phase::None;
            break;
        case Phase::Ended:
        case Phase::Cancelled:
            g = {};
            break;
        default:
            break;
    }
}

}  // namespace

void TouchInput::Press(int pointer, glm::vec2 screen) {
    Queue(pointer, Kind::Press, screen, true);
}

void TouchInput::Move(int pointer, glm::vec2 screen) {
    Queue(pointer, Kind::Move, screen, true);
}

void TouchInput::Release(int pointer, glm::vec2 screen) {
    Queue(pointer, Kind::Release, screen, true);
}

void TouchInput::Release(int pointer) {
    Queue(pointer, Kind::Release);
}

void TouchInput::Cancel(int pointer) {
    Queue(pointer, Kind::Cancel);
}

TouchInput::FirstTouchState TouchInput::FirstTouch() {
    const Gesture& g = Instance().gesture;
    return {g.phase, g.position};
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
    // Cleared before the batch, so that further down a set flag means the press came in this same
    // batch.
    for (std::size_t i = 0; i < s.count; ++i) s.touches[i].began = false;
    // Held-over releases go before the new events; otherwise a quick second press of the same
    // pointer would be taken for a duplicate and ignored. Each is looked up by pointer, since a
    // removal shifts the indices.
    for (std::size_t i = 0; i < s.deferredCount; ++i) {
        const std::size_t at = Find(s, s.deferred[i]);
        if (at < s.count) Remove(s, at);
    }
    s.deferredCount = 0;
    AdvanceGesture(s.gesture);
    for (std::size_t e = 0; e < s.pendingCount; ++e) {
        const Event event = s.pending[e];
        ApplyGesture(s.gesture, event);
        // The touch list keeps no positions, so moves matter to the gesture alone.
        if (event.kind == Kind::Move) continue;
        const std::size_t at = Find(s, event.pointer);
        if (event.press) {
            if (at < s.count || s.count == s.touches.size()) continue;
            s.touches[s.count++] = {event.pointer, true};
        } else if (at < s.count) {
            if (s.touches[at].began) {
                // Release and Cancel may both arrive for one touch in a batch. Noting each pointer
                // once keeps the deferred array within MaxTouches, as every entry stands for a
                // different touch in the list.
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
    s.gesture = {};
}

}  // namespace brindle
