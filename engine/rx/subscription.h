#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Everything in brindle::rx is single-threaded by design: sources, subscriptions and lifetimes are
// created, notified and disposed on the main thread only. Nothing here locks.

namespace brindle::rx {

namespace detail {

// Whatever hands out subscriptions by id (callback lists, timer pools). Handles reach it through a
// weak pointer, so a handle that outlives its source disposes nothing.
class SlotOwner {
public:
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;

protected:
    ~SlotOwner() = default;
};

}  // namespace detail

class Lifetime;

// Move-only handle of one subscription; disposing it (or destroying it) ends the subscription.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SlotOwner> owner, std::uint64_t id)
        : _owner(std::move(owner)), _id(id) {}
    // For composite subscriptions (operator chains): the action runs once, on the first Dispose.
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { Take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            Take(other);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    void Dispose() {
        // Clear the handle before calling out: the owner may destroy or reuse this handle meanwhile.
        std::weak_ptr<detail::SlotOwner> owner = std::move(_owner);
        _owner.reset();
        std::function<void()> dispose = std::move(_dispose);
        _dispose = nullptr;
        if (auto locked = owner.lock()) locked->Remove(_id);
        if (dispose) dispose();
    }

    // Forgets the subscription without ending it: it then lasts as long as its source.
    void Detach() {
        _owner.reset();
        _dispose = nullptr;
    }

    // True while the handle holds a connection. For a subscription handed out by a source directly
    // (a subject, a property, a timer) this also turns false once the source ended it (a fired
    // one-shot timer, a destroyed subject); an operator chain stays true until disposed here.
    bool IsActive() const {
        if (_dispose) return true;
        auto locked = _owner.lock();
        return locked && locked->Contains(_id);
    }
    explicit operator bool() const { return IsActive(); }

    // subject.Subscribe(...).AddTo(lifetime)
    void AddTo(Lifetime& lifetime) &&;

private:
    void Take(Subscription& other) {
        _owner = std::move(other._owner);
        other._owner.reset();
        _id = other._id;
        _dispose = std::move(other._dispose);
        other._dispose = nullptr;
    }

    std::weak_ptr<detail::SlotOwner> _owner;
    std::uint64_t _id = 0;
    std::function<void()> _dispose;
};

// A group of subscriptions that end together: a component's subscriptions "released with the
// component", or a set of pending timers cancelled at once.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    Lifetime(Lifetime&& other) noexcept : _subscriptions(std::move(other._subscriptions)) {
        other._subscriptions.clear();
    }
    Lifetime& operator=(Lifetime&& other) noexcept;
    ~Lifetime() { Dispose(); }

    void Add(Subscription subscription);
    // Ends every subscription in the order they were added. The group stays usable afterwards.
    void Dispose();
    // Subscriptions still held, including ones their source has already ended but not yet pruned.
    std::size_t Size() const { return _subscriptions.size(); }

private:
    std::vector<Subscription> _subscriptions;
};

inline void Subscription::AddTo(Lifetime& lifetime) && {
    lifetime.Add(std::move(*this));
}

}  // namespace brindle::rx
