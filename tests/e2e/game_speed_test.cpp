// The game speed through the game executable: the autopilot's run of a stage at 85 % or 70 % takes
// 1 / 0.85 or 1 / 0.7 times the frames of the full-speed run, saves the stars and never the crown, and
// is no best run.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

struct SpeedRun {
    long long frames = 0;
    int stars = 0;
    int crowns = 0;
    bool bestRunKept = false;
};

SpeedRun PlayAt(int speed, int stage) {
    const test_support::TempDirectory data("speed");
    const std::string dir = data.Path().string();
    const testing::Outcome set = testing::RunGame(
        {"--data-dir", dir, "set", "game_speed", std::to_string(speed)}, std::nullopt, BRINDLE_PREFS_BIN);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const testing::Outcome run =
        testing::RunGame({"--headless", "--autoplay", "--stage", std::to_string(stage), "--until-stage",
                          std::to_string(stage + 1), "--data-dir", dir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json line = nlohmann::json::parse(run.out, nullptr, false);
    if (line.is_discarded()) {
        ADD_FAILURE() << "no JSON line: " << run.out;
        return {};
    }
    char name[32];
    std::snprintf(name, sizeof name, "stage-%03d.brpl", stage);
    return {line.value("frames", 0LL), line.value("stars_saved", 0), line.value("crowns_saved", 0),
            fs::exists(data.Path() / "replays" / name)};
}

TEST(GameSpeedTest, ASlowedRunIsLongerInFramesAndSavesItsStarsButNoCrown) {
    // A stage of the first world, one that rolls the camera at every turn, and one far on.
    for (const int stage : {5, 21, 377}) {
        SCOPED_TRACE(stage);
        const SpeedRun full = PlayAt(100, stage);
        ASSERT_GT(full.frames, 0);
        EXPECT_EQ(full.stars, 3);
        EXPECT_EQ(full.crowns, 1);
        EXPECT_TRUE(full.bestRunKept);
        for (const int speed : {85, 70}) {
            SCOPED_TRACE(speed);
            const SpeedRun slowed = PlayAt(speed, stage);
            // Within 1.5 %: the few frames before the run begins (the scene's loading) play at full
            // speed, and the autopilot's taps fall on frame boundaries, which are finer when slowed,
            // so a turn comes up to a fraction of a step sooner (0.8 % over stage 378's turns).
            const double ratio = static_cast<double>(slowed.frames) / static_cast<double>(full.frames);
            EXPECT_NEAR(ratio, 100.0 / speed, 0.015 * 100.0 / speed);
            EXPECT_EQ(slowed.stars, 3);
            EXPECT_EQ(slowed.crowns, 0);
            EXPECT_FALSE(slowed.bestRunKept);
        }
    }
}

}  // namespace
}  // namespace brindle
