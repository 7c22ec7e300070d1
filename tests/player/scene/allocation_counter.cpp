/*
 * Replaces the global operator new and delete of the program it is linked into, and counts
 * allocations made on a thread while an AllocationScope is open there. Both allocation helpers
 * draw on the C heap, so each form of delete can simply call free.
 */
#include "tests/player/scene/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Per thread: the save queue's worker allocates freely off the main thread.
thread_local bool t_counting = false;
// One total shared by all scopes. Opening a scope zeroes it and closing one stops the counting, so
// scopes must not be nested.
std::atomic<std::size_t> g_count{0};

void* Allocate(std::size_t size) {
    if (t_counting) g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory; asking for one byte
    // avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (t_counting) g_count.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become 32. Zero stays zero
    // here and is raised to one full alignment below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace brindle::testing {

AllocationScope::AllocationScope() {
    g_count.store(0);
    t_counting = true;
}

AllocationScope::~AllocationScope() {
    t_counting = false;
}

std::size_t AllocationScope::Count() const {
    return g_count.load();
}

}  // namespace brindle::testing
