// brindle --headless --replay: a best run the game kept, played on another data directory, prints the
// autoplay run's own line; a file it cannot play is refused in one line that names it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle::testing {
namespace {

nlohmann::json WithoutWallTime(const std::string& out) {
    nlohmann::json line = nlohmann::json::parse(out);
    line.erase("wall_seconds");
    return line;
}

TEST(ReplayCommandLine, AKeptRunPlaysAgainToTheSameLine) {
    struct Case {
        std::vector<std::string> run;
        const char* file;
    };
    // Through the tutorial's frozen waits, and a run that falls.
    const Case cases[] = {
        {{"--stage", "1", "--until-stage", "5"}, "replays/stage-001.brpl"},
        {{"--stage", "30", "--until-stage", "33", "--fail-at-stage", "31"}, "replays/stage-030.brpl"},
    };
    for (const Case& c : cases) {
        test_support::TempDirectory recorded("replay-recorded");
        test_support::TempDirectory watched("replay-watched");
        std::vector<std::string> args{"--headless", "--autoplay", "--data-dir", recorded.Path().string()};
        args.insert(args.end(), c.run.begin(), c.run.end());
        const Outcome autoplay = RunGame(args);
        ASSERT_EQ(autoplay.exitCode, 0) << autoplay.err;
        const Outcome replay = RunGame(
            {"--headless", "--replay", (recorded / c.file).string(), "--data-dir", watched.Path().string()});
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(WithoutWallTime(replay.out), WithoutWallTime(autoplay.out)) << c.file;
    }
}

TEST(ReplayCommandLine, AFileItCannotPlayIsRefusedInOneLine) {
    test_support::TempDirectory dir("replay-refused");
    const std::filesystem::path damaged = dir / "damaged.brpl";
    std::ofstream(damaged, std::ios::binary) << "BRPL\x01";
    const Outcome refused =
        RunGame({"--headless", "--replay", damaged.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "brindle: the replay " + damaged.string() + " is refused: it is truncated in its header\n");
    const Outcome withStage = RunGame({"--headless", "--replay", damaged.string(), "--stage", "3"});
    EXPECT_EQ(withStage.exitCode, 2);
}

// The records tool reads what the runs added up to.
TEST(ReplayCommandLine, RecordsSumUpTheRuns) {
    test_support::TempDirectory data("records");
    const std::string dir = data.Path().string();
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--stage", "10", "--until-stage", "13", "--fail-at-stage",
                       "12", "--data-dir", dir})
                  .exitCode,
              0);
    const Outcome first = RunGame({"--data-dir", dir, "records"}, std::nullopt, BRINDLE_PROGRESS_BIN);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json records = nlohmann::json::parse(first.out);
    EXPECT_EQ(records["falls"], 1);
    EXPECT_GT(records["taps"].get<int>(), 10);
    // The autopilot taps at the centre of every tile, so all but the odd one are perfect.
    EXPECT_GT(records["perfect_taps"].get<int>(), records["taps"].get<int>() / 2);
    EXPECT_LE(records["perfect_taps"].get<int>(), records["taps"].get<int>());
    EXPECT_GT(records["play_seconds"].get<int>(), 20);
    ASSERT_EQ(records["stages"].size(), 3u);
    const nlohmann::json& ten = records["stages"][0];
    EXPECT_EQ(ten["stage"], 10);
    EXPECT_EQ(ten["attempts"], 1);
    EXPECT_EQ(ten["clears"], 1);
    EXPECT_EQ(ten["best_stars"], 3);
    EXPECT_EQ(ten["crown"], true);
    EXPECT_EQ(ten["best_progress"], 100);
    EXPECT_EQ(ten["best_run"]["file"], "replays/stage-010.brpl");
    EXPECT_EQ(ten["best_run"]["stars"], 3);
    const nlohmann::json& twelve = records["stages"][2];
    EXPECT_EQ(twelve["clears"], 0);
    EXPECT_EQ(twelve["best_run"], nullptr);
    EXPECT_LT(twelve["best_progress"].get<int>(), 100);
}

}  // namespace
}  // namespace brindle::testing
