/*
 * Holds the best full-speed replay of each stage, one file per stage, with a copy in the game
 * session. Of loads a stage's file on first request and remembers the outcome; Offer compares a
 * new run with that, writes the file and only then updates the copy.
 */
#include "replay/best_runs.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "progress/save_queue.h"
#include "replay/stage_digest.h"
#include "state/game_speed_setting.h"
#include "state/level.h"
#include "state/session.h"

namespace brindle {
namespace {

// LevelMax is itself a valid stage, hence the extra one.
constexpr int StageCount = Level::LevelMax + 1;

// The read flag is kept apart from the replay, so a missing or rejected file is not opened again
// at every request.
struct Store {
    std::array<bool, StageCount> read{};
    std::array<std::optional<Replay>, StageCount> best;
};

Store& Instance() {
    return GameSession::Get<Store>();
}

bool Valid(int stage) {
    return stage >= 0 && stage < StageCount;
}

}  // namespace

// Stars decide first, then distance, then fewer frames: two stars in 900 frames beat one star in
// 500. A full tie is not better, so the run already kept stays.
bool BetterRun(const Replay& a, const Replay& b) {
    if (a.outcome.stars != b.outcome.stars) return a.outcome.stars > b.outcome.stars;
    if (a.outcome.furthestTile != b.outcome.furthestTile)
        return a.outcome.furthestTile > b.outcome.furthestTile;
    return a.outcome.frames < b.outcome.frames;
}

std::string ReplayPlayableHere(const Replay& replay) {
    // The digest covers the stage up to the final one the run reached, as given by its outcome; an
    // empty answer means playable.
    if (replay.stageDigest != StageDigest(replay.stage, replay.outcome.finalStage)) {
        return "it was recorded with game version " + replay.gameVersion + ", which plays stage " +
               std::to_string(replay.stage) + " differently";
    }
    return {};
}

std::filesystem::path BestRuns::FileOf(int stage) {
    char name[32];
    // Stage 7 gives stage-007.brpl.
    std::snprintf(name, sizeof name, "stage-%03d.brpl", stage);
    return platform::DataDirectory() / "replays" / name;
}

const Replay* BestRuns::Of(int stage) {
    if (!Valid(stage)) return nullptr;
    Store& store = Instance();
    const auto at = static_cast<std::size_t>(stage);
    if (!store.read[at]) {
        store.read[at] = true;
        const std::filesystem::path file = FileOf(stage);
        std::error_code error;
        // symlink_status looks at the name itself, so a dangling link still goes to
        // ReadReplayFile, while an absent file passes without a log line.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
            DecodedReplay decoded = ReadReplayFile(file);
            if (!decoded.replay) {
                core::LogWarning(decoded.error);
            } else if (decoded.replay->stage != stage) {
                core::LogWarning("the best run " + core::Escaped(file.string()) +
                                 " is of another stage; it is left out");
            } else if (decoded.replay->speed != GameSpeedSetting::Full) {
                core::LogInfo("the best run " + core::Escaped(file.string()) +
                              " is left out: it was played at " + std::to_string(decoded.replay->speed) +
                              " % speed");
            } else if (const std::string why = ReplayPlayableHere(*decoded.replay); !why.empty()) {
                core::LogInfo("the best run " + core::Escaped(file.string()) + " is left out: " + why);
            } else {
                store.best[at] = std::move(decoded.replay);
            }
        }
    }
    // The pointer leads into the session's store, so a later successful Offer for this stage
    // changes what it shows.
    return store.best[at] ? &*store.best[at] : nullptr;
}

bool BestRuns::Offer(const Replay& run) {
    // A slowed run is an aid: its frames do not compare with full-speed ones, and the best run is
    // what a ghost races at full speed.
    if (!Valid(run.stage) || run.speed != GameSpeedSetting::Full) return false;
    // Going through Of loads the stored run first, so a new run has to beat the one on disk and no
    // later read can replace the entry set below.
    const Replay* best = Of(run.stage);
    if (best != nullptr && !BetterRun(run, *best)) return false;
    // A failed write leaves the previous best in memory, in step with the file.
    if (const std::string problem = Write(run); !problem.empty()) {
        core::LogWarning("the best run of stage " + std::to_string(run.stage) + " was not kept: " + problem);
        return false;
    }
    Instance().best[static_cast<std::size_t>(run.stage)] = run;
    return true;
}

std::string BestRuns::Write(const Replay& run) {
    const std::filesystem::path file = FileOf(run.stage);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "cannot make " + core::Escaped(file.parent_path().string()) + ": " + error.message();
    // Runs on the calling thread, not through the save queue, and borrows only its durability
    // setting.
    return WriteFileAtomically(file, EncodeReplay(run), SaveQueue::Instance().GetDurability());
}

// Drops only the session's copy; the replay files stay.
void BestRuns::Forget() {
    GameSession::Drop<Store>();
}

}  // namespace brindle
