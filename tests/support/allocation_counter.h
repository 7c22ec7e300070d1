#pragma once

#include <cstddef>
#include <string>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define BRINDLE_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRINDLE_COUNT_THROUGH_SANITIZER 1
#endif
#endif
#ifndef BRINDLE_COUNT_THROUGH_SANITIZER
#define BRINDLE_COUNT_THROUGH_SANITIZER 0
#endif

namespace brindle::test_support {

// False under ThreadSanitizer, whose runtime keeps its own global operator new and delete.
inline constexpr bool ReplacesOperatorNew = !BRINDLE_COUNT_THROUGH_SANITIZER;

namespace detail {
void NoteAllocation() noexcept;
}

// Counts the global operator new calls this thread makes while the guard is open. Other threads (the
// save queue's worker, the art builder, a GL driver's compiler) never add to it, so a steady-frame
// test sees only its own frames. Linking brindle_test_support replaces the binary's global operators
// (under ThreadSanitizer it counts through the sanitizer's allocation hook instead).
// Guards may nest; each counts from its own start. Open and close a guard on the same thread.
class CountAllocations {
public:
    enum class Trace { Off, FirstAllocation };

    explicit CountAllocations(Trace trace = Trace::FirstAllocation) noexcept;
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    std::size_t Count() const;

    // Where the first counted allocation was made, a frame a line; empty when nothing was counted.
    // It allocates itself, so read Count() first.
    // For a failure message: EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    // The binary's own frames show as "test-x(+0x1234)": addr2line -Cfe bin/test-x 0x1234 names them.
    std::string FirstAllocation() const;

private:
    friend void detail::NoteAllocation() noexcept;
    static constexpr int MaxFrames = 32;

    void CheckThread(const char* function) const;

    std::size_t _start;
    bool _trace;
    bool _traced = false;
    int _frameCount = 0;
    void* _frames[MaxFrames];
    CountAllocations* _outer;
    std::thread::id _thread;
};

}  // namespace brindle::test_support
