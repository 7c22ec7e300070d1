#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/tween/ease.h"

namespace brindle::scene {
class GameObject;
}

namespace brindle::tween {

class TweenManager;

// Restart plays every loop from the start values; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

// Shortest turns the shortest way to the target orientation; EulerAngles moves each Euler angle from
// its present value to the target, so (0, 0, 0) to (0, 0, 360) turns a full circle.
enum class RotateMode { Shortest, EulerAngles };

// Handle of a tween or a sequence. Copies name the same tween; a handle of a finished or killed
// tween, or of a manager that is gone, is inert (every call is a no-op, IsActive() is false), so
// holding one is always safe.
//
// Start values are read when the tween starts (after its delay, or when its sequence reaches it),
// not when it is created. A finished tween is removed at once, so Kill(true) on it does nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Seconds of one loop, without the delay; for a sequence the span of its contents.
    float Duration() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever (not inside a sequence, where it counts as 1); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time keeps running while the time scale is 0 (UI, tutorials). Inside a sequence the
    // sequence's clock drives its contents.
    Tween& SetUpdate(core::TimeDomain domain);
    // Kills the tween when the object is destroyed. Transform tweens are bound to their object already.
    Tween& SetTarget(scene::GameObject& target);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween. With complete, it first jumps to its end: end values are set, sequence
    // callbacks not reached yet run, and OnComplete runs. A tween inside a sequence is killed with it.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._manager == b._manager && a._index == b._index && a._generation == b._generation;
    }

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::weak_ptr<const void> alive, int index, std::uint32_t generation)
        : _manager(manager), _alive(std::move(alive)), _index(index), _generation(generation) {}

    // The manager while it exists; nullptr once it is gone (the handle then does nothing).
    TweenManager* Manager() const { return _alive.expired() ? nullptr : _manager; }

    TweenManager* _manager = nullptr;
    std::weak_ptr<const void> _alive;
    int _index = -1;
    std::uint32_t _generation = 0;
};

// A timeline of tweens, intervals and callbacks, played as one tween.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the start of the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    // At a given time from the start of the sequence.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace brindle::tween
