#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindle {

// The script keys of the Options: "run_taps" (the taps the current run took), "tap_capture" (the
// tap-key slot waiting for a key, -1 for none).
const std::vector<std::string>& OptionsScriptKeys();
// The value of one of those keys; none for any other key.
std::optional<std::string> OptionsScriptValue(const std::string& key);

}  // namespace brindle
