#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindle {

// The script keys of what a player sees during a run: the HUD, the tutorials, the background world.
const std::vector<std::string>& PlayScriptKeys();
// The value of one of those keys; none for any other key.
std::optional<std::string> PlayScriptValue(const std::string& key);
// Keys whose values are text even when they look like numbers ("011"), so print keeps them strings.
bool IsTextScriptKey(const std::string& key);

}  // namespace brindle
