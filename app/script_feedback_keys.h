#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindle {

// The script keys of what the run tells the player: the last action tap's timing, the run of perfect
// taps, the attempt on the current stage and how far the try got.
const std::vector<std::string>& FeedbackScriptKeys();
// The value of one of those keys; none for any other key.
std::optional<std::string> FeedbackScriptValue(const std::string& key);

}  // namespace brindle
