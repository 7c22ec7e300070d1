#pragma once

#include <cstddef>

namespace brindle::ui_testing {

// Counts operator new calls on this thread while alive (the binary replaces the global operator).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;
};

}  // namespace brindle::ui_testing
