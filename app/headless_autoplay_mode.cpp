#include "app/headless_autoplay_mode.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "play/autoplay_run.h"
#include "play/boot.h"
#include "play/headless_game.h"
#include "progress/level_progress_manager.h"

namespace brindle {

int RunHeadlessAutoplay(const AppOptions& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? platform::DefaultDataDirectory() : options.dataDir;
    if (const int problem = UseDataDirectory(dataDir, "brindle"); problem != 0) return problem;
    SaveQueue::Instance().SetDurability(options.saveDurability);

    HeadlessGame harness;
    harness.SetUp(dataDir);
    AutoplayPlan plan;
    plan.startStage = options.stage;
    plan.untilStage = options.untilStage;
    plan.failAtStage = options.failAtStage;
    const AutoplayReport report = PlayAutoplay(harness, plan);

    // Read back from the files, so the line tells what a restart of the game would see.
    LevelProgressManager::ResetInMemoryState();
    const auto [stars, crowns] = LevelProgressManager::GetStarsCrownsCollected();

    nlohmann::json line = {
        {"start_stage", report.startStage},
        {"final_stage", report.finalStage},
        {"next_level", report.nextLevel},
        {"stages_cleared", report.stagesCleared},
        {"stars_saved", stars},
        {"crowns_saved", crowns},
        {"deaths", report.deaths},
        {"death_tile", report.deathTileId ? nlohmann::json(*report.deathTileId) : nlohmann::json()},
        {"game_over", report.gameOver},
        {"frames", report.frames},
        {"sim_seconds", report.simSeconds},
        {"wall_seconds", report.wallSeconds},
    };
    std::printf("%s\n", line.dump().c_str());
    harness.TearDown();
    CloseStoredData();

    const bool asked = options.failAtStage ? report.gameOver && report.finalStage == *options.failAtStage
                                           : report.reachedTarget && report.deaths == 0;
    if (!asked) std::fprintf(stderr, "brindle: the run did not go as asked\n");
    return asked ? 0 : 1;
}

}  // namespace brindle
