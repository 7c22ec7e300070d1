#pragma once

#include <cstddef>

namespace brindle::testing {

// Counts global operator new calls made while a scope is open (Box2D's own pools use malloc and
// are not seen).
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    std::size_t Count() const;
};

}  // namespace brindle::testing
