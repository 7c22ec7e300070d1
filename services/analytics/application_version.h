#pragma once

namespace brindle {

// The game's version as analytics reports it ("first_version"). One place, so it follows the
// project's version with a one-line change.
inline constexpr const char* ApplicationVersion = "0.1.0";

}  // namespace brindle
