#pragma once

#include <cstddef>

namespace brindle::physics::test {

// Counts global operator new calls made while a scope is open (Box2D allocates through malloc,
// so this sees only the wrapper's and the standard library's allocations).
class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

  std::size_t Count() const;
};

}  // namespace brindle::physics::test
