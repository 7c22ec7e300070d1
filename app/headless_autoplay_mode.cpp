/*
 * Plays one run without a window, from an autoplay plan or a replay file, and turns the result
 * into an exit code. Both entry points pass a callback to PlayHeadless, which prepares the data
 * directory, audio, harness and gems, calls it, prints one JSON line and closes everything again.
 * The callback also stores its report in a variable of the entry point, which then judges the run
 * by it. The JSON line goes to stdout and error messages go to stderr.
 */
#include "app/headless_autoplay_mode.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/printable.h"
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
#include "play/replay_run.h"
#include "play/stop_signal.h"
#include "progress/level_progress_manager.h"
#include "replay/best_runs.h"
#include "replay/replay_file.h"
#include "replay/run_recorder.h"
#include "scenes/gems_scene.h"

namespace brindle {
namespace {

// Enough for the gems to register and arm before the run starts.
constexpr int GemsFrames = 2;

// The run's one JSON line, read back from the files, so it tells what a restart of the game would see.
void PrintRunLine(const AutoplayReport& report, const std::vector<std::string>& gemsCollected) {
    // The reset has to come before the query below, which could otherwise answer from what the run
    // left in memory.
    LevelProgressManager::ResetInMemoryState();
    const auto [stars, crowns] = LevelProgressManager::GetStarsCrownsCollected();
    // death_tile is null rather than absent when the report has no tile, so each line carries the
    // same keys.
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
}

// A headless run as the game plays it: the data directory, the audio, the harness and the gems
// watching; `play` plays the run on it and prints its line. 0, or the exit code when the run could
// not be played.
template <typename Play>
int PlayHeadless(const AppOptions& options, Play&& play, bool& asked) {
    const std::filesystem::path& dataDir = options.dataDir;
    // This failure returns without CloseStoredData, unlike the later ones, which happen once the
    // directory is in use.
    if (const int problem = UseDataDirectory(dataDir, "brindle"); problem != 0) return problem;
    const rx::Subscription stop = CloseStoresOnStopSignal("brindle");
    SaveQueue::Instance().SetDurability(options.saveDurability);

    AudioSession audio;
    if (const std::string problem = audio.Start(HeadlessAudio(options)); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        CloseStoredData();
        return 1;
    }
    HeadlessGame harness;
    harness.SetUp(dataDir);
    // The gems watch the run as in the game; their reveal never comes, having no game-over screen.
    (void)scene::SceneManager::Main().LoadAdditive(
        GemsSceneName, [](scene::Scene& scene) { BuildGemsScene(scene, GemsSettings{}); });
    // These frames must run before the loop below, which subscribes only to the gems listed at
    // that moment.
    harness.Step(GemsFrames);
    std::vector<std::string> gemsCollected;
    rx::Lifetime gemWatch;
    for (SecretGem* gem : SecretGemManager::SecretGems()) {
        // The key is copied when the gem reports, so the list is in the order of collection.
        gem->OnCollected()
            .Subscribe([&gemsCollected, gem](const rx::Unit&) { gemsCollected.push_back(gem->Key()); })
            .AddTo(gemWatch);
    }
    const AutoplayReport report = play(harness);
    // The handlers write to a local vector, so they are dropped before the harness is torn down.
    gemWatch.Dispose();
    // Printed before the audio is finished, so a failure there changes the exit code but still
    // leaves the run's result on stdout.
    PrintRunLine(report, gemsCollected);
    harness.TearDown();
    if (const std::string problem = audio.Finish(); !problem.empty()) {
        std::fprintf(stderr, "brindle: %s\n", problem.c_str());
        CloseStoredData();
        asked = false;
        return 1;
    }
    CloseStoredData();
    return 0;
}

}  // namespace

int RunHeadlessAutoplay(const AppOptions& options) {
    AutoplayPlan plan;
    plan.startStage = options.stage;
    plan.untilStage = options.untilStage;
    plan.failAtStage = options.failAtStage;
    plan.failAtTile = options.failAtTile;
    plan.missStars = options.noStars;
    AutoplayReport report;
    bool asked = true;
    // PlayHeadless returns only an exit code, so the callback keeps a copy of the report here as
    // well as returning it for the JSON line.
    if (const int problem = PlayHeadless(
            options, [&](HeadlessGame& harness) { return report = PlayAutoplay(harness, plan); }, asked);
        problem != 0) {
        return problem;
    }
    // Without a requested failure, success means reaching the target with no deaths. A requested
    // failure replaces that test, and the tile test decides when both are set. With failAtStage 4,
    // a game over on stage 4 gives exit code 0, while a run that gets past it without a game over
    // gives 1.
    asked = report.reachedTarget && report.deaths == 0;
    if (options.failAtStage) asked = report.gameOver && report.finalStage == *options.failAtStage;
    // An empty deathTileId equals no number, so a game over without a tile does not satisfy this
    // test.
    if (options.failAtTile) asked = report.gameOver && report.deathTileId == *options.failAtTile;
    if (!asked && options.failAtTile) {
        std::fprintf(stderr, "brindle: the runner did not fall from tile %d\n", *options.failAtTile);
    } else if (!asked) {
        std::fprintf(stderr, "brindle: the run did not go as asked\n");
    }
    return asked ? 0 : 1;
}

int RunHeadlessReplay(const AppOptions& options) {
    const DecodedReplay decoded = ReadReplayFile(options.replay);
    if (!decoded.replay) {
        std::fprintf(stderr, "brindle: %s\n", decoded.error.c_str());
        return 1;
    }
    const Replay& replay = *decoded.replay;
    // Checked before PlayHeadless, so a refused replay ends with exit code 1 before the data
    // directory or audio is set up.
    if (const std::string refused = ReplayPlayableHere(replay); !refused.empty()) {
        std::fprintf(stderr, "brindle: the replay %s is refused: %s\n",
                     core::Escaped(options.replay.string()).c_str(), refused.c_str());
        return 1;
    }
    ReplayReport played;
    bool asked = true;
    if (const int problem = PlayHeadless(
            options,
            [&](HeadlessGame& harness) {
                // Set before playback starts, so that replaying a run does not enter it among the
                // best runs.
                RunRecorder::KeepBestRuns(false);
                // The whole report is kept outside because the check below needs its outcome,
                // while the JSON line needs only its run.
                played = PlayReplay(harness, replay);
                return played.run;
            },
            asked);
        problem != 0) {
        return problem;
    }
    // A run that never ended counts as a difference too, so an empty string means that it ended
    // and matched the recording.
    const std::string astray = played.outcome ? OutcomeDifference(replay.outcome, *played.outcome)
                                              : std::string("the run never ended");
    if (!astray.empty()) {
        std::fprintf(stderr, "brindle: the replay %s did not play as recorded: %s\n",
                     core::Escaped(options.replay.string()).c_str(), astray.c_str());
        return 1;
    }
    return asked ? 0 : 1;
}

}  // namespace brindle
