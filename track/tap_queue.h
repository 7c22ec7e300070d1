#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/reactive_property.h"
#include "engine/rx/subscription.h"
#include "track/object_pool_non_mb.h"
#include "track/tap.h"

namespace brindle {

// A first-in first-out ring of taps. It grows (doubling) only when full, so a warm queue never
// allocates.
class TapFifo {
public:
    explicit TapFifo(std::size_t capacity = 0) { _ring.resize(capacity, nullptr); }

    void PushBack(Tap* tap);
    Tap* PopFront();  // null when empty
    Tap* Front() const { return _count == 0 ? nullptr : _ring[_head]; }
    bool Empty() const { return _count == 0; }
    std::size_t Size() const { return _count; }
    // The tap `index` places behind the front.
    Tap* At(std::size_t index) const { return _ring[(_head + index) % _ring.size()]; }

private:
    std::vector<Tap*> _ring;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

// The taps the runner is expected to perform, in track order. A register of the game session, created
// on first use; main thread only.
//
// A tap of a level after the current one waits in the buffer until `Level::Current` reaches its
// level. Taps that leave the head through Dequeue are not pooled here: their scene object gives them
// back with RemoveTap. Clear pools everything at once.
class TapQueue {
public:
    // Holds taps of levels after the current one, released as `Level::Current` reaches them.
    class Buffer {
    public:
        Buffer();
        void Enqueue(Tap& tap);
        const TapFifo& Queue() const { return bufferQueue; }

    private:
        friend class TapQueue;
        void Release(int level);
        void Follow();

        TapFifo bufferQueue;
        rx::Subscription _levelSubscription;
    };

    // One pool per tap class. Pull hands out a pooled object, or a new one when the pool is empty.
    class Pool {
    public:
        // A stage has at most 57 taps and two stages are queued at most; any of them may be of one
        // class, so each class starts with this many and play never makes another.
        static constexpr std::size_t WarmTaps = 2 * 57;

        Pool();

        brindle::JumpTap& PullJump() { return _jumpTapPool.Pull(); }
        brindle::LeftTap& PullLeft() { return _leftTapPool.Pull(); }
        brindle::RightTap& PullRight() { return _rightTapPool.Pull(); }
        // Into the pool of its class. Null, a tap of another class, a tap this pool did not create
        // and one already waiting are ignored (false).
        bool Push(Tap* tap);

        std::size_t Count() const {
            return _jumpTapPool.Count() + _leftTapPool.Count() + _rightTapPool.Count();
        }
        std::size_t Created() const {
            return _jumpTapPool.Created() + _leftTapPool.Created() + _rightTapPool.Created();
        }
        bool IsWaiting(const Tap& tap) const;

    private:
        ObjectPoolNonMB<brindle::JumpTap> _jumpTapPool;
        ObjectPoolNonMB<brindle::LeftTap> _leftTapPool;
        ObjectPoolNonMB<brindle::RightTap> _rightTapPool;
    };

    // The next tap expected, or null.
    static const rx::ReadOnlyReactiveProperty<Tap*>& Head();

    static Tap& JumpTap(int id);
    static Tap& LeftTap(int id);
    static Tap& RightTap(int id);

    static void Enqueue(Tap& tap);
    static bool Any();
    // Clears the head tap (OnCleared) and moves the next one up; null when the queue is empty.
    static Tap* Dequeue();
    // Drops head taps of tiles before `tileId`; a tap for that very tile stays.
    static void CleanPreviousTap(int tileId);
    // Emits the tap's OnRemoved and pools it. Null and a tap already in the pool are ignored.
    static void RemoveTap(Tap* tap);
    // Empties head, continuation and buffer, giving every tap back to the pool.
    static void Clear();

    // Taps behind the head of the current level, and taps of later levels.
    static const TapFifo& Continuation();
    static const Buffer& GetBuffer();
    static const Pool& GetPool();

private:
    static void EnqueueToMain(Tap& tap);
};

}  // namespace brindle
