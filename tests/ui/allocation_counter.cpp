/*
 * Replaces the global operator new and delete, and counts the calls to new on a thread while an
 * AllocationCounter lives there. The state is one flag and one total per thread, so counters on
 * the same thread must not overlap.
 */
#include "tests/ui/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like a failure, so a size of zero asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace brindle::ui_testing {

AllocationCounter::AllocationCounter() {
    allocations = 0;
    counting = true;
}
AllocationCounter::~AllocationCounter() {
    counting = false;
}
std::size_t AllocationCounter::Count() const {
    return allocations;
}

}  // namespace brindle::ui_testing
