/*
 * Answers the replay flags and the per-stage records as text. ReplayScriptValue matches the two
 * fixed names first, then splits a record: key into what is asked and its stage. A malformed
 * record key gives "none", not nullopt, because the prefix already makes it one of this table's
 * keys.
 */
#include "app/script_replay_keys.h"

#include <algorithm>
#include <charconv>

#include "progress/level_progress_manager.h"
#include "progress/stage_attempts.h"
#include "replay/ghost_run.h"
#include "replay/replay_watch.h"
#include "state/level.h"

namespace brindle {
namespace {

// The stage at the end of "record:WHAT:S"; none when it is not one.
std::optional<int> StageOf(const std::string& text) {
    int stage = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, stage);
    // The whole text has to be a number: an empty stage, "3x" and " 3" fail, as do values past
    // LevelMax.
    if (ec != std::errc() || ptr != end || stage < 0 || stage > Level::LevelMax) return std::nullopt;
    return stage;
}

}  // namespace

const std::vector<std::string>& ReplayScriptKeys() {
    static const std::vector<std::string> keys = {"replaying", "ghost"};
    return keys;
}

std::optional<std::string> ReplayScriptValue(const std::string& key) {
    if (key == "replaying") return std::string(ReplayWatch::Replaying().Value() ? "1" : "0");
    if (key == "ghost") return std::string(GhostRun::Running() ? "1" : "0");
    if (key.rfind(RecordPrefix, 0) != 0) return std::nullopt;
    // For record:attempts:3 the rest is attempts:3, the colon is at 8, and the stage is read from
    // "3".
    const std::string rest = key.substr(std::char_traits<char>::length(RecordPrefix));
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return std::string("none");
    const std::string what = rest.substr(0, colon);
    const std::optional<int> stage = StageOf(rest.substr(colon + 1));
    if (!stage) return std::string("none");
    if (what == "attempts") return std::to_string(StageAttempts::Attempts(*stage));
    if (what == "best_stars") {
        // One flag per star; the value is how many are set.
        const auto collected = LevelProgressManager::GetProgressStatus(*stage).Collected();
        return std::to_string(std::count(collected.begin(), collected.end(), true));
    }
    return std::string("none");
}

}  // namespace brindle
