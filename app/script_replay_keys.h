#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindle {

// The script keys of replays and records: "replaying" (a replay's run is under way), and
// "record:attempts:S", "record:best_stars:S" for the stage S.
const std::vector<std::string>& ReplayScriptKeys();
inline constexpr const char* RecordPrefix = "record:";
// The value of one of those keys; none for any other key.
std::optional<std::string> ReplayScriptValue(const std::string& key);

}  // namespace brindle
