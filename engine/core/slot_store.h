#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/installed.h"

namespace brindle::core {

// One object of each type, made on first use and destroyed in the reverse order of making: the
// game session's registers live here, and anything new that must live exactly as long as a context
// joins by being asked for. Main thread only.
class SlotStore {
public:
    SlotStore() : _serial(NextSerial()) {}
    SlotStore(const SlotStore&) = delete;
    SlotStore& operator=(const SlotStore&) = delete;
    ~SlotStore() { Clear(); }

    // The store's T, made (default-constructed) on the first call.
    template <typename T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        T* made = new T();
        _entries.push_back({Key<T>(), made, [](void* object) { delete static_cast<T*>(object); }});
        ++_version;
        return *made;
    }

    // The store's T if it was made; never makes one.
    template <typename T>
    T* Find() {
        // Accessors run many times a frame: remember the last answer per type, valid while this
        // store (told apart by serial, not address) has not changed.
        struct Cache {
            std::uint64_t serial = 0;
            std::uint64_t version = 0;
            T* object = nullptr;
        };
        static Cache cache;
        if (cache.serial == _serial && cache.version == _version) return cache.object;
        T* found = nullptr;
        for (const Entry& entry : _entries)
            if (entry.key == Key<T>()) found = static_cast<T*>(entry.object);
        cache = {_serial, _version, found};
        return found;
    }

    // Destroys the store's T now, if it was made; the next Get makes a fresh one.
    template <typename T>
    void Drop() {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->key != Key<T>()) continue;
            Entry entry = *it;
            _entries.erase(it);
            ++_version;
            entry.destroy(entry.object);
            return;
        }
    }

    // Destroys everything, newest first. A destructor that asks for a slot again gets a fresh one,
    // destroyed in turn.
    void Clear() {
        while (!_entries.empty()) {
            Entry entry = _entries.back();
            _entries.pop_back();
            ++_version;
            entry.destroy(entry.object);
        }
    }

    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };

    template <typename T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    static std::uint64_t NextSerial() {
        static std::uint64_t serial = 0;
        return ++serial;
    }

    std::uint64_t _serial;
    std::uint64_t _version = 1;
    std::vector<Entry> _entries;
};

// The current engine context's slots.
inline SlotStore& ContextSlots() {
    return Installed<SlotStore>("core::ContextSlots()");
}

}  // namespace brindle::core
