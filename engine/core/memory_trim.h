#pragma once

namespace brindle::core {

// Hands the pages of freed memory back to the system. The C library keeps freed blocks for reuse,
// and a long run's short-lived allocations leave them spread through its heap, where they stay in
// the process's resident memory (a windowed run grew by some 25 MB over four minutes this way while
// what it held stayed flat). Call it at a moment a millisecond or two does not show; a no-op where
// the C library has no such call.
void ReleaseFreedMemory();

}  // namespace brindle::core
