#pragma once

namespace brindle::rx {

// Payload of events where only the moment matters.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace brindle::rx
