// The one replacement of the global operator new and delete for test and benchmark binaries.
// GCC pairs the malloc/free bodies below with new/delete after inlining and warns; they do match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "tests/support/allocation_counter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace brindle::test_support {
namespace {

// Trivial thread-locals only: operator new runs before and after anything on a thread is constructed.
thread_local std::size_t t_allocations = 0;
thread_local CountAllocations* t_innermost = nullptr;
thread_local bool t_inBacktrace = false;

// "binary(mangled+0x12) [0x...]": the mangled name demangled, the rest as it stands.
std::string Readable(const char* symbol) {
    std::string line = symbol;
    const std::size_t open = line.find('(');
    const std::size_t plus = line.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && name != nullptr) line.replace(open + 1, mangled.size(), name);
    std::free(name);
    return line;
}

}  // namespace

namespace detail {

void NoteAllocation() noexcept {
    // backtrace() may allocate the first time it runs (it loads the unwinder); that one is ours, not
    // the code under test's.
    if (t_inBacktrace) return;
    ++t_allocations;
    // Only guards still waiting for their first allocation: an outer guard that has one already saw it
    // before every guard inside it opened.
    if (t_innermost == nullptr || t_innermost->_traced) return;
    bool wanted = false;
    for (CountAllocations* guard = t_innermost; guard != nullptr && !guard->_traced; guard = guard->_outer) {
        wanted = wanted || guard->_trace;
    }
    int count = 0;
    void* frames[CountAllocations::MaxFrames];
    if (wanted) {
        t_inBacktrace = true;
        count = backtrace(frames, CountAllocations::MaxFrames);
        t_inBacktrace = false;
    }
    for (CountAllocations* guard = t_innermost; guard != nullptr && !guard->_traced; guard = guard->_outer) {
        guard->_traced = true;
        if (!guard->_trace) continue;
        guard->_frameCount = count;
        for (int i = 0; i < count; ++i) guard->_frames[i] = frames[i];
    }
}

}  // namespace detail

CountAllocations::CountAllocations(Trace trace) noexcept
    : _start(t_allocations),
      _trace(trace == Trace::FirstAllocation),
      _outer(t_innermost),
      _thread(std::this_thread::get_id()) {
    t_innermost = this;
}

CountAllocations::~CountAllocations() {
    CheckThread("~CountAllocations()");
    if (t_innermost != this) {
        std::fputs("CountAllocations::~CountAllocations(): guards closed out of order; keep them scoped\n",
                   stderr);
        std::abort();
    }
    t_innermost = _outer;
}

std::size_t CountAllocations::Count() const {
    CheckThread("Count()");
    return t_allocations - _start;
}

std::string CountAllocations::FirstAllocation() const {
    if (!_traced) return {};
    if (!_trace) return "first allocation not traced (the guard was opened with Trace::Off)";
    if (_frameCount == 0) return "first allocation traced, but backtrace() returned no frames";
    std::string text = "first allocation made at:\n";
    char** symbols = backtrace_symbols(_frames, _frameCount);
    for (int i = 0; i < _frameCount; ++i) {
        text += "  ";
        if (symbols != nullptr) {
            text += Readable(symbols[i]);
        } else {
            char address[32];
            std::snprintf(address, sizeof address, "%p", _frames[i]);
            text += address;
        }
        text += '\n';
    }
    std::free(symbols);
    return text;
}

void CountAllocations::CheckThread(const char* function) const {
    // Another thread's count lives in another thread-local: reading it here would be a wrong answer.
    if (std::this_thread::get_id() == _thread) return;
    std::fprintf(stderr, "CountAllocations::%s: called on another thread than the one that opened it\n",
                 function);
    std::abort();
}

}  // namespace brindle::test_support

// ThreadSanitizer's runtime defines the global operators itself, so a second definition would not
// link. There the count comes from the sanitizer's allocation hook instead, which sees every heap
// block (malloc too): a stricter count, never a looser one.
#if BRINDLE_COUNT_THROUGH_SANITIZER

// Called by the sanitizer's allocator after each allocation, on the allocating thread.
extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) {
    brindle::test_support::detail::NoteAllocation();
}

#else

namespace {

using brindle::test_support::detail::NoteAllocation;

void* Allocate(std::size_t size) {
    NoteAllocation();
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();  // may free memory, or throw std::bad_alloc itself
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    NoteAllocation();
    const auto alignment = static_cast<std::size_t>(align);
    // Rounding a size near SIZE_MAX up to the alignment would wrap to a tiny block.
    if (size > SIZE_MAX - alignment) return nullptr;
    std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded == 0) rounded = alignment;
    for (;;) {
        if (void* p = std::aligned_alloc(alignment, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}

}  // namespace

// A new handler may throw; the nothrow forms must not let that out.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAlignedOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAlignedOrThrow(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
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
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif  // BRINDLE_COUNT_THROUGH_SANITIZER
