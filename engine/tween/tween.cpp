/*
 * Turns calls on tween and sequence handles into reads and writes of the state the manager holds.
 * Each call first checks through Manager() that the manager still exists, as the raw pointer may
 * dangle, and most then look the handle up with Resolve, which gives null for an inert one.
 * Setters return the handle even when they did nothing, so a chain of calls can go on.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace brindle::tween {

bool Tween::IsActive() const {
    return Manager() && _manager->Resolve(*this);
}

float Tween::Duration() const {
    const auto* s = Manager() ? _manager->Resolve(*this) : nullptr;
    return s ? static_cast<float>(_manager->LoopSpan(*s)) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) {
        // Only a tween already in a sequence has a negative count turned into 1; other counts are
        // stored as given.
        s->loops = s->parent >= 0 && loops < 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(core::TimeDomain domain) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) s->domain = domain;
    return *this;
}

Tween& Tween::SetTarget(scene::GameObject& target) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) s->target = &target;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* s = Manager() ? _manager->Resolve(*this) : nullptr;
    if (!s) return;
    // A tween in a sequence is left running and only a warning is logged, even when complete is
    // true.
    if (s->parent >= 0) {
        core::LogWarning("Tween::Kill(): the tween belongs to a sequence; kill the sequence instead");
        return;
    }
    _manager->Finish(_index, complete);
}

Sequence& Sequence::Append(Tween tween) {
    // Append, Join and Insert share one manager call and differ only in the time and the two flags
    // they pass.
    if (Manager()) _manager->AddToSequence(*this, tween, 0.0, false, true);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Manager()) _manager->AddToSequence(*this, tween, 0.0, true, false);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (Manager()) _manager->AddToSequence(*this, tween, atSeconds, false, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Lengthens the sequence without adding an entry: 2 seconds plus an interval of 0.5 gives 2.5,
    // and a negative interval adds nothing.
    if (auto* s = Manager() ? _manager->Resolve(*this) : nullptr)
        s->sequenceDuration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Manager()) _manager->AddCallback(*this, std::move(callback), 0.0, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (Manager()) _manager->AddCallback(*this, std::move(callback), atSeconds, false);
    return *this;
}

}  // namespace brindle::tween
