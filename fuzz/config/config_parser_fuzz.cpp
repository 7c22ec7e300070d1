// Any bytes as config.json through the deployment configuration's reader: no crash, no hang, no
// unbounded allocation. A text it turns down leaves the values it was read over untouched and says
// why; a text it takes reads the same over its own result (a second read changes nothing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/platform/deployment_config.h"

namespace {

bool Same(const brindle::DeploymentConfig& a, const brindle::DeploymentConfig& b) {
    return a.storePage == b.storePage && a.privacyPage == b.privacyPage &&
           a.stageReachedLeaderboard == b.stageReachedLeaderboard &&
           a.starsCollectedLeaderboard == b.starsCollectedLeaderboard &&
           a.crownsCollectedLeaderboard == b.crownsCollectedLeaderboard && a.source == b.source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > brindle::DeploymentConfig::MaxFileBytes) return 0;  // the loader never reads more
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    brindle::DeploymentConfig base;
    base.storePage = "https://store.invalid/";
    base.stageReachedLeaderboard = "stage";
    base.source = "/base/config.json";
    brindle::DeploymentConfig config = base;
    std::string error;
    if (!brindle::DeploymentConfig::Parse(text, config, error)) {
        if (error.empty() || !Same(config, base)) __builtin_trap();
        return 0;
    }
    brindle::DeploymentConfig again = config;
    if (!brindle::DeploymentConfig::Parse(text, again, error) || !Same(again, config)) __builtin_trap();
    return 0;
}
