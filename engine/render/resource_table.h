/*
 * Stores values in a vector of slots and hands out handles made of a slot index and its
 * generation. Remove() raises the generation and puts the index on a free list, which Add() uses
 * before growing the vector. A handle to slot 0 with generation 1 thus stops resolving once
 * removed, and the next value there gets generation 2.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/handles.h"

namespace brindle::render {

// Slot storage behind the handles, shared by every backend.
template <typename Handle, typename T>
class ResourceTable {
public:
    Handle Add(T value) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.push_back({});
        }
        Slot& slot = _slots[index];
        slot.value = std::move(value);
        slot.live = true;
        Handle handle;
        handle.index = index;
        handle.generation = slot.generation;
        return handle;
    }

    // A none handle never matches, as no slot has generation 0. The pointer goes into _slots, so
    // an Add() that grows the vector invalidates it.
    T* Find(Handle handle) {
        if (handle.index >= _slots.size()) return nullptr;
        Slot& slot = _slots[handle.index];
        return slot.live && slot.generation == handle.generation ? &slot.value : nullptr;
    }
    const T* Find(Handle handle) const { return const_cast<ResourceTable*>(this)->Find(handle); }

    bool Remove(Handle handle) {
        if (Find(handle) == nullptr) return false;
        Slot& slot = _slots[handle.index];
        // Releases what the value owns now instead of when the slot is reused.
        slot.value = T{};
        slot.live = false;
        // Generation 0 means "none", so skip it on wrap-around.
        if (++slot.generation == 0) slot.generation = 1;
        _free.push_back(handle.index);
        return true;
    }

    // Each slot is either live or on the free list, so three slots with one free give 2.
    std::size_t Count() const { return _slots.size() - _free.size(); }

    // The callback must not call Add(), which could move the slots during the loop.
    template <typename F>
    void ForEach(F&& f) {
        for (Slot& slot : _slots)
            if (slot.live) f(slot.value);
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace brindle::render
