#include "app/headless_autoplay_mode.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/rx/subscription.h"
#include "engine/scene/scene_manager.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "play/audio_session.h"
#include "play/autoplay_run.h"
#include "play/boot.h"
#include "play/headless_game.h"
#include "progress/level_progress_manager.h"
#include "scenes/gems_scene.h"

namespace brindle {
namespace {

// Enough for the gems to register and arm before the run starts.
constexpr int GemsFrames = 2;

}  // namespace

int RunHeadlessAutoplay(const AppOptions& options) {
    const std::filesystem::path& dataDir = options.dataDir;
    if (const int problem = UseDataDirectory(dataDir, "brindle"); problem != 0) return problem;
    SaveQueue::Instance().SetDurability(options.saveDurability);

    AudioSession audio;
    if (const std::string problem = audio.Start(HeadlessAudio(options)); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        CloseStoredData();
        return 1;
    }
    HeadlessGame harness;
    harness.SetUp(dataDir);
    AutoplayPlan plan;
    plan.startStage = options.stage;
    plan.untilStage = options.untilStage;
    plan.failAtStage = options.failAtStage;
    plan.failAtTile = options.failAtTile;

    // The gems watch the run as in the game; their reveal never comes, having no game-over screen.
    (void)scene::SceneManager::Main().LoadAdditive(
        GemsSceneName, [](scene::Scene& scene) { BuildGemsScene(scene, GemsSettings{}); });
    harness.Step(GemsFrames);
    std::vector<std::string> gemsCollected;
    rx::Lifetime gemWatch;
    for (SecretGem* gem : SecretGemManager::SecretGems()) {
        gem->OnCollected()
            .Subscribe([&gemsCollected, gem](const rx::Unit&) { gemsCollected.push_back(gem->Key()); })
            .AddTo(gemWatch);
    }
    const AutoplayReport report = PlayAutoplay(harness, plan);
    gemWatch.Dispose();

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
        {"gems_collected", gemsCollected},
        {"frames", report.frames},
        {"sim_seconds", report.simSeconds},
        {"wall_seconds", report.wallSeconds},
    };
    std::printf("%s\n", line.dump().c_str());
    harness.TearDown();
    if (const std::string problem = audio.Finish(); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        CloseStoredData();
        return 1;
    }
    CloseStoredData();

    bool asked = report.reachedTarget && report.deaths == 0;
    if (options.failAtStage) asked = report.gameOver && report.finalStage == *options.failAtStage;
    if (options.failAtTile) asked = report.gameOver && report.deathTileId == *options.failAtTile;
    if (!asked && options.failAtTile) {
        std::fprintf(stderr, "brindle: the runner did not fall from tile %d\n", *options.failAtTile);
    } else if (!asked) {
        std::fprintf(stderr, "brindle: the run did not go as asked\n");
    }
    return asked ? 0 : 1;
}

}  // namespace brindle
