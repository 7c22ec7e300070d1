/*
 * Checks that a CountAllocations guard counts the heap allocations of its own thread and no
 * others, from its own start, and that it can say where the first one was made. The tests route
 * their pointers through Kept(), which writes them to a volatile global, so the optimiser has to
 * keep the new and delete pairs being counted. The last two tests call the operators directly with
 * sizes that cannot be served, and skip where the sanitizer's runtime supplies the operators.
 */
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace brindle::test_support {
namespace {

// Keeps the optimiser from dropping an allocation whose result is never read.
void* volatile g_sink = nullptr;

// Hands the pointer back, so a new expression can be wrapped in place and deleted in the same
// statement.
template <class T>
T* Kept(T* p) {
    g_sink = p;
    return p;
}

// 64 is above the usual default alignment of operator new, so new Wide picks the std::align_val_t
// overloads.
struct alignas(64) Wide {
    char bytes[64];
};

struct FormCase {
    const char* name;
    void (*allocateAndFree)();
};

// Every form a binary may call must reach the counter; the standard library's own aligned forms
// would bypass a replaced plain operator new.
const FormCase Forms[] = {
    {"new", [] { delete Kept(new int(1)); }},
    {"new[]", [] { delete[] Kept(new int[3]); }},
    {"nothrow new", [] { delete Kept(new (std::nothrow) int(1)); }},
    {"nothrow new[]", [] { delete[] Kept(new (std::nothrow) int[3]); }},
    {"aligned new", [] { delete Kept(new Wide); }},
    {"aligned new[]", [] { delete[] Kept(new Wide[2]); }},
    {"aligned nothrow new", [] { delete Kept(new (std::nothrow) Wide); }},
    {"aligned nothrow new[]", [] { delete[] Kept(new (std::nothrow) Wide[2]); }},
};

TEST(CountAllocations, EveryFormIsCountedOnceAndAlignedFormsAreAligned) {
    for (const FormCase& form : Forms) {
        // A fresh guard for each form starts from zero. A form that reached the counter through
        // two operators would show 2 here, and one that bypassed it 0.
        CountAllocations counter;
        form.allocateAndFree();
        EXPECT_EQ(counter.Count(), 1u) << form.name;
    }
    Wide* wide = new Wide[3];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % alignof(Wide), 0u);
    delete[] wide;
}

TEST(CountAllocations, AnotherThreadsAllocationsAreNotCounted) {
    // Hand-over between the threads: at 0 the worker waits, 1 says the guard here is open, 2 says
    // the worker's ten allocations are done.
    std::atomic<int> stage{0};
    std::size_t workerCount = 0;
    std::thread worker([&] {
        while (stage.load() == 0) std::this_thread::yield();
        CountAllocations own;
        for (int i = 0; i < 10; ++i) delete Kept(new int(i));
        workerCount = own.Count();
        stage.store(2);
    });
    {
        // Opened after the thread exists: std::thread makes its state on this thread.
        CountAllocations counter;
        stage.store(1);
        while (stage.load() != 2) std::this_thread::yield();
        EXPECT_EQ(counter.Count(), 0u);
    }
    // Joined after the guard has closed, so nothing the join does can enter its count.
    worker.join();
    EXPECT_EQ(workerCount, 10u);
}

TEST(CountAllocations, NestedGuardsCountFromTheirOwnStart) {
    CountAllocations outer;
    delete Kept(new int(1));
    {
        CountAllocations inner;
        // One allocation was already counted when inner opened, and its start value takes that
        // off: inner sees 0 and then 2, while outer ends at 1 + 2 = 3.
        EXPECT_EQ(inner.Count(), 0u);
        delete Kept(new int(2));
        delete Kept(new int(3));
        EXPECT_EQ(inner.Count(), 2u);
    }
    EXPECT_EQ(outer.Count(), 3u);
}

TEST(CountAllocations, FirstAllocationIsTracedUnlessTurnedOff) {
    {
        CountAllocations counter;
        EXPECT_EQ(counter.FirstAllocation(), "");
        delete Kept(new int(1));
        const std::string trace = counter.FirstAllocation();
        EXPECT_EQ(trace.rfind("first allocation made at:\n", 0), 0u) << trace;
        // The heading ends in a newline too, so more than 3 newlines means at least three frames.
        EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
    }
    CountAllocations untraced(CountAllocations::Trace::Off);
    delete Kept(new int(1));
    EXPECT_NE(untraced.FirstAllocation().find("Trace::Off"), std::string::npos);
}

TEST(CountAllocations, AnInnerGuardTracesItsOwnFirstAllocation) {
    // One allocation settles both guards: the walk goes from the innermost outwards and marks each
    // as traced, but stores frames only in those that asked for them.
    CountAllocations outer(CountAllocations::Trace::Off);
    CountAllocations inner;
    delete Kept(new int(1));
    EXPECT_NE(inner.FirstAllocation(), "");
    EXPECT_NE(outer.FirstAllocation().find("Trace::Off"), std::string::npos);
}

TEST(CountAllocations, ImpossibleSizesFailInsteadOfWrapping) {
    if (!ReplacesOperatorNew) GTEST_SKIP() << "the sanitizer's runtime keeps its own operators";
    // Volatile keeps the size out of the compiler's sight, so it cannot judge the calls at compile
    // time.
    volatile std::size_t huge = SIZE_MAX;
    EXPECT_EQ(Kept(::operator new(huge, std::nothrow)), nullptr);
    // Rounding SIZE_MAX - 8 up to 64 would wrap to a block of a few bytes.
    EXPECT_EQ(Kept(::operator new (huge - 8, std::align_val_t{64}, std::nothrow)), nullptr);
    EXPECT_THROW(Kept(::operator new (huge - 8, std::align_val_t{64})), std::bad_alloc);
    EXPECT_THROW(Kept(::operator new(huge)), std::bad_alloc);
}

TEST(CountAllocations, NewHandlerIsAskedBeforeGivingUp) {
    if (!ReplacesOperatorNew) GTEST_SKIP() << "the sanitizer's runtime keeps its own operators";
    static int calls = 0;
    calls = 0;
    std::set_new_handler([] {
        // The first call changes nothing, so the allocation is retried and fails again. The second
        // removes the handler, the next failure finds none, and the loop ends with null after 2
        // calls.
        if (++calls == 2) std::set_new_handler(nullptr);
    });
    volatile std::size_t huge = SIZE_MAX;
    EXPECT_EQ(Kept(::operator new(huge, std::nothrow)), nullptr);
    EXPECT_EQ(calls, 2);
    std::set_new_handler(nullptr);
}

}  // namespace
}  // namespace brindle::test_support
