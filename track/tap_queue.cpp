#include "track/tap_queue.h"

#include "state/level.h"
#include "state/session.h"

namespace brindle {

// ---------------------------------------------------------------------------------------------
// TapFifo
// ---------------------------------------------------------------------------------------------

void TapFifo::PushBack(Tap* tap) {
    if (_count == _ring.size()) {
        std::vector<Tap*> grown(_ring.empty() ? 16 : _ring.size() * 2, nullptr);
        for (std::size_t i = 0; i < _count; ++i) grown[i] = At(i);
        _ring = std::move(grown);
        _head = 0;
    }
    _ring[(_head + _count) % _ring.size()] = tap;
    ++_count;
}

Tap* TapFifo::PopFront() {
    if (_count == 0) return nullptr;
    Tap* front = _ring[_head];
    _ring[_head] = nullptr;
    _head = (_head + 1) % _ring.size();
    --_count;
    return front;
}

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

namespace {

// A level holds a few dozen taps; two levels are queued at most, so this is never outgrown in play.
constexpr std::size_t ReservedTaps = 256;

struct QueueState {
    rx::ReactiveProperty<Tap*> _head{nullptr};
    TapFifo _tapContinuation{ReservedTaps};
    TapQueue::Buffer _tapBuffer;
    TapQueue::Pool _tapPool;
};

QueueState& State() {
    return GameSession::Get<QueueState>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffer
// ---------------------------------------------------------------------------------------------

TapQueue::Buffer::Buffer() : bufferQueue(ReservedTaps) {
    // The queue is empty here, so the greeting with the current level releases nothing and does not
    // reach the queue state that is being constructed.
    Follow();
}

void TapQueue::Buffer::Follow() {
    // Level's registers can be dropped and made anew (between test runs and harness sessions); the
    // old subscription then has ended and the buffer follows the new register.
    if (_levelSubscription.IsActive()) return;
    _levelSubscription = Level::Current().Subscribe([this](const int& level) { Release(level); });
}

void TapQueue::Buffer::Enqueue(Tap& tap) {
    Follow();
    if (tap.LinkedLevel() > Level::Current().Value()) {
        bufferQueue.PushBack(&tap);
        return;
    }
    EnqueueToMain(tap);
}

void TapQueue::Buffer::Release(int level) {
    while (!bufferQueue.Empty() && bufferQueue.Front()->LinkedLevel() <= level) {
        EnqueueToMain(*bufferQueue.PopFront());
    }
}

// ---------------------------------------------------------------------------------------------
// Pool
// ---------------------------------------------------------------------------------------------

namespace {

// Made and handed back in order, so they come out oldest first as if play had made them.
template <typename T>
void Warm(ObjectPoolNonMB<T>& pool, std::size_t count) {
    std::vector<T*> taps;
    taps.reserve(count);
    for (std::size_t i = 0; i < count; ++i) taps.push_back(&pool.Pull());
    for (T* tap : taps) pool.Push(*tap);
}

}  // namespace

TapQueue::Pool::Pool() {
    Warm(_jumpTapPool, WarmTaps);
    Warm(_leftTapPool, WarmTaps);
    Warm(_rightTapPool, WarmTaps);
}

bool TapQueue::Pool::Push(Tap* tap) {
    if (auto* jump = dynamic_cast<brindle::JumpTap*>(tap)) return _jumpTapPool.Push(*jump);
    if (auto* left = dynamic_cast<brindle::LeftTap*>(tap)) return _leftTapPool.Push(*left);
    if (auto* right = dynamic_cast<brindle::RightTap*>(tap)) return _rightTapPool.Push(*right);
    return false;
}

bool TapQueue::Pool::IsWaiting(const Tap& tap) const {
    if (auto* jump = dynamic_cast<const brindle::JumpTap*>(&tap)) return _jumpTapPool.IsWaiting(*jump);
    if (auto* left = dynamic_cast<const brindle::LeftTap*>(&tap)) return _leftTapPool.IsWaiting(*left);
    if (auto* right = dynamic_cast<const brindle::RightTap*>(&tap)) return _rightTapPool.IsWaiting(*right);
    return false;
}

// ---------------------------------------------------------------------------------------------
// TapQueue
// ---------------------------------------------------------------------------------------------

const rx::ReadOnlyReactiveProperty<Tap*>& TapQueue::Head() {
    return State()._head.AsReadOnly();
}

Tap& TapQueue::JumpTap(int id) {
    Tap& tap = State()._tapPool.PullJump();
    tap.TileId = id;
    return tap;
}

Tap& TapQueue::LeftTap(int id) {
    Tap& tap = State()._tapPool.PullLeft();
    tap.TileId = id;
    return tap;
}

Tap& TapQueue::RightTap(int id) {
    Tap& tap = State()._tapPool.PullRight();
    tap.TileId = id;
    return tap;
}

void TapQueue::Enqueue(Tap& tap) {
    State()._tapBuffer.Enqueue(tap);
}

void TapQueue::EnqueueToMain(Tap& tap) {
    QueueState& s = State();
    if (s._head.Value() != nullptr) {
        s._tapContinuation.PushBack(&tap);
        return;
    }
    s._head.SetValue(&tap);
}

bool TapQueue::Any() {
    return State()._head.Value() != nullptr;
}

Tap* TapQueue::Dequeue() {
    QueueState& s = State();
    Tap* tap = s._head.Value();
    if (tap == nullptr) return nullptr;
    tap->Clear();
    s._head.SetValue(s._tapContinuation.PopFront());
    return tap;
}

void TapQueue::CleanPreviousTap(int tileId) {
    QueueState& s = State();
    while (s._head.Value() != nullptr && s._head.Value()->TileId < tileId) Dequeue();
}

void TapQueue::RemoveTap(Tap* tap) {
    // A tap already back in the pool was removed before (Clear, then its scene object's late call):
    // a second OnRemoved would reach whoever holds the tap now.
    if (tap == nullptr || State()._tapPool.IsWaiting(*tap)) return;
    tap->Remove();
    State()._tapPool.Push(tap);
}

void TapQueue::Clear() {
    QueueState& s = State();
    while (Any()) RemoveTap(Dequeue());
    while (!s._tapBuffer.bufferQueue.Empty()) RemoveTap(s._tapBuffer.bufferQueue.PopFront());
}

const TapFifo& TapQueue::Continuation() {
    return State()._tapContinuation;
}

const TapQueue::Buffer& TapQueue::GetBuffer() {
    return State()._tapBuffer;
}

const TapQueue::Pool& TapQueue::GetPool() {
    return State()._tapPool;
}

}  // namespace brindle
