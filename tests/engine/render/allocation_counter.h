#pragma once

#include <cstddef>

namespace brindle::render::testing {

// Counts global operator new calls on this thread while a scope is open (for steady-frame tests).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    std::size_t Count() const;
};

}  // namespace brindle::render::testing
