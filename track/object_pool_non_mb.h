#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brindle {

// A first-in first-out pool of plain objects. The pool creates every object it hands out and owns
// it for its own life, so callers keep references across Push and Pull. Objects are reused oldest
// first; the pool never shrinks and has no upper bound.
//
// Push takes back only objects of this pool that are out: pushing one twice would have Pull hand the
// same object to two users, so the second push is refused (false), as is a foreign object.
// In steady use (no new objects) neither Push nor Pull allocates.
template <typename T>
class ObjectPoolNonMB {
public:
    ObjectPoolNonMB() = default;
    ObjectPoolNonMB(const ObjectPoolNonMB&) = delete;
    ObjectPoolNonMB& operator=(const ObjectPoolNonMB&) = delete;

    bool Push(T& object) {
        auto it = _waiting.find(&object);
        if (it == _waiting.end() || it->second) return false;
        it->second = true;
        Enqueue(&object);
        return true;
    }

    T& Pull() {
        if (_count == 0) {
            _owned.push_back(std::make_unique<T>());
            T* created = _owned.back().get();
            _waiting.emplace(created, true);
            Enqueue(created);
        }
        T* front = _queue[_head];
        _head = (_head + 1) % _queue.size();
        --_count;
        _waiting[front] = false;
        return *front;
    }

    // Objects waiting in the pool.
    std::size_t Count() const { return _count; }
    // Objects the pool has ever created (waiting or out).
    std::size_t Created() const { return _owned.size(); }
    bool IsWaiting(const T& object) const {
        auto it = _waiting.find(&object);
        return it != _waiting.end() && it->second;
    }

private:
    // `_queue` is a ring buffer; it only grows, doubling, when every slot is taken.
    void Enqueue(T* object) {
        if (_count == _queue.size()) {
            std::vector<T*> grown;
            grown.reserve(_queue.empty() ? 8 : _queue.size() * 2);
            for (std::size_t i = 0; i < _count; ++i) grown.push_back(_queue[(_head + i) % _queue.size()]);
            grown.resize(grown.capacity(), nullptr);
            _queue = std::move(grown);
            _head = 0;
        }
        _queue[(_head + _count) % _queue.size()] = object;
        ++_count;
    }

    std::vector<T*> _queue;
    std::size_t _head = 0;
    std::size_t _count = 0;
    std::vector<std::unique_ptr<T>> _owned;
    std::unordered_map<const T*, bool> _waiting;  // every owned object: true while in the queue
};

}  // namespace brindle
