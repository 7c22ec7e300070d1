#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "replay/replay_file.h"

namespace brindle {

// Whether `a` is a better run of its stage than `b`: more stars, then further, then fewer frames.
bool BetterRun(const Replay& a, const Replay& b);

// Whether this game plays the replay as it was recorded: empty, or the one reason it does not.
std::string ReplayPlayableHere(const Replay& replay);

// The best run of every stage, one replay file each in "replays/" of the data directory, written
// atomically like the saves. A file that cannot be read, is damaged or no longer plays as recorded
// is no best run, nor is a slowed one: the next run of its stage takes its place. Main thread only.
class BestRuns {
public:
    static std::filesystem::path FileOf(int stage);
    // The stage's best run, read once per session; none when there is no playable one.
    static const Replay* Of(int stage);
    // Keeps `run` when it was played at full speed and beats the stage's best; true when it did. A write that
    // fails is logged and the old file stays.
    static bool Offer(const Replay& run);
    // Writes `run` as its stage's best run, whatever was there: empty, or why it was not written.
    static std::string Write(const Replay& run);
    // Forgets what was read, so the next ask reads the files again (tests, a new data directory).
    static void Forget();
};

}  // namespace brindle
