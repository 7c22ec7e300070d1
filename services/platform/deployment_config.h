#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// The deployment's service identifiers: the store and privacy pages and the three leaderboard ids.
// Read once from the first config.json that parses, in this order:
//   $XDG_CONFIG_HOME/brindle/config.json (default ~/.config/brindle/config.json)
//   <prefix>/share/brindle/config.json, <prefix> being the executable's folder's parent (the build
//   copies data/config.json into build/share/brindle, so a game run from build/bin finds it there)
// and the copy compiled into the game when none does. A field missing from the file chosen keeps
// the compiled-in value.
struct DeploymentConfig {
    std::string storePage;
    std::string privacyPage;
    std::string stageReachedLeaderboard;
    std::string starsCollectedLeaderboard;
    std::string crownsCollectedLeaderboard;
    std::filesystem::path source;  // the file read; empty for the compiled-in copy

    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    static const DeploymentConfig& Current();
    // Forgets what was read (tests, or after the environment changed).
    static void Reload();

    // The places looked at, in order.
    static std::vector<std::filesystem::path> SearchPath();
    // Reads `text` over `base`; false (base untouched, `error` says why) when it is not a JSON object
    // whose fields present are strings.
    static bool Parse(std::string_view text, DeploymentConfig& base, std::string& error);
};

// data/config.json, compiled into the game.
std::string_view DefaultConfigText();

}  // namespace brindle
