// The attempts and the best try of each stage: counted and kept through the real scenes, across a
// restart of the game and a kill in the middle of a run, and read back safely when damaged.
#include "runner/run_progress.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/script_feedback_keys.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "generation/map_code_factory.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "progress/stage_attempts.h"
#include "state/game_state.h"
#include "tests/harness/game_harness.h"
#include "tests/support/log_expectation.h"
#include "tests/support/temp_directory.h"
#include "track/tile_id_decoder.h"
#include "ui/tutorial/game_over_tutorial_manager.h"

namespace brindle {
namespace {

// Stage 13 turns first on tile 7; its map code has one tile a letter between the start and end tiles.
constexpr int Stage = 13;
constexpr int FallTile = 7;

int PercentAtTile(int order) {
    return order * 100 / (static_cast<int>(MapCodeFactory::GetCode(Stage).size()) + 1);
}

// Plays `stage` with the autopilot, falling on purpose from tile `order`; answers the fall's figures.
RunProgressReport FallAt(GameHarness& harness, int order) {
    harness.LoadRun(Stage);
    Autopilot pilot;
    pilot.FailAtTile(TileIDDecoder::LevelToId(Stage) + order);
    for (int frame = 0; frame < 60 * 60 && !harness.GetPlayer().IsDead().Value(); ++frame)
        StepWithAutopilot(harness, pilot);
    EXPECT_TRUE(harness.GetPlayer().IsDead().Value());
    return RunProgress::Current().Value();
}

class RunProgressTest : public ::testing::Test {
protected:
    void SetUp() override { harness.SetUp(dataDirectory.Path()); }
    void TearDown() override { harness.TearDown(); }

    test_support::TempDirectory dataDirectory{"run-progress"};
    GameHarness harness;
};

TEST_F(RunProgressTest, EachTryCountsAnAttemptAndTheBestIsKeptAcrossARestartOfTheGame) {
    harness.LoadRun(Stage);
    EXPECT_EQ(FeedbackScriptValue("attempt"), std::string("1"));
    EXPECT_EQ(FeedbackScriptValue("progress"), std::string("0"));

    const RunProgressReport first = FallAt(harness, 12);
    EXPECT_EQ(first.attempt, 2);
    EXPECT_EQ(first.progress, PercentAtTile(12));
    EXPECT_EQ(first.best, first.progress);
    EXPECT_TRUE(first.newBest) << "the first try fell on the start platform";
    EXPECT_EQ(FeedbackScriptValue("best_progress"), std::to_string(first.progress));

    // Not as far: the best stays, and no new best.
    const RunProgressReport second = FallAt(harness, FallTile);
    EXPECT_EQ(second.attempt, 3);
    EXPECT_EQ(second.progress, PercentAtTile(FallTile));
    EXPECT_EQ(second.best, first.progress);
    EXPECT_FALSE(second.newBest);

    // Further than ever.
    const RunProgressReport third = FallAt(harness, 20);
    EXPECT_EQ(third.progress, PercentAtTile(20));
    EXPECT_EQ(third.best, third.progress);
    EXPECT_TRUE(third.newBest);

    // A stage run to its end is 100 % for that stage, and the next one counts its own first attempt.
    AutoplayPlan plan;
    plan.startStage = Stage;
    plan.untilStage = Stage + 1;
    ASSERT_TRUE(PlayAutoplay(harness, plan).reachedTarget);
    EXPECT_EQ(StageAttempts::BestProgress(Stage), 100);
    EXPECT_EQ(StageAttempts::Attempts(Stage + 1), 1);
    EXPECT_EQ(FeedbackScriptValue("attempt"), std::string("1"));

    // What a new start of the game reads back.
    const int attempts = StageAttempts::Attempts(Stage);
    harness.TearDown();
    GameHarness again;
    again.SetUp(dataDirectory.Path());
    EXPECT_EQ(StageAttempts::Attempts(Stage), attempts);
    EXPECT_EQ(StageAttempts::BestProgress(Stage), 100);
    EXPECT_EQ(StageAttempts::Attempts(Stage + 1), 1);
    again.TearDown();
}

// The values come from a file anyone can edit: out of range or not a number, each is clamped, said
// in the log and stored corrected, so a player's other values stay as they were.
TEST_F(RunProgressTest, DamagedStoredValuesAreClampedLoggedAndWrittenBack) {
    prefs::PreferenceStore& store = prefs::Store();
    store.SetInt(StageAttempts::AttemptsKey(5), -3);
    store.SetInt(StageAttempts::BestProgressKey(5), 250);
    store.SetString(StageAttempts::AttemptsKey(6), "many");
    store.SetFloat(StageAttempts::BestProgressKey(6), 50.0f);
    store.SetInt(StageAttempts::AttemptsKey(7), 2147483647);
    store.SetInt(StageAttempts::BestProgressKey(7), 64);
    test_support::ExpectLog warned(core::LogLevel::Warning, "StageAttempts: stored");
    EXPECT_EQ(StageAttempts::Attempts(5), 0);
    EXPECT_EQ(StageAttempts::BestProgress(5), 100);
    EXPECT_EQ(StageAttempts::Attempts(6), 0);
    EXPECT_EQ(StageAttempts::BestProgress(6), 0);
    EXPECT_EQ(StageAttempts::Attempts(7), StageAttempts::MaxAttempts);
    EXPECT_EQ(StageAttempts::BestProgress(7), 64);
    // At the largest count a new attempt stays there instead of wrapping round.
    EXPECT_EQ(StageAttempts::BeginAttempt(7), StageAttempts::MaxAttempts);
    EXPECT_EQ(warned.Count(), 5);
    EXPECT_EQ(store.GetInt(StageAttempts::AttemptsKey(5), -1), 0);
    EXPECT_EQ(store.GetInt(StageAttempts::BestProgressKey(5), -1), 100);
    EXPECT_EQ(store.GetInt(StageAttempts::AttemptsKey(6), -1), 0);
    EXPECT_EQ(store.TypeOf(StageAttempts::BestProgressKey(6)), prefs::PreferenceStore::ValueType::Int);
    // A negative stage has nothing stored and stores nothing.
    EXPECT_EQ(StageAttempts::BeginAttempt(-1), 0);
    EXPECT_FALSE(StageAttempts::RecordProgress(-1, 50));
    EXPECT_FALSE(store.HasKey(StageAttempts::AttemptsKey(-1)));
}

// The game killed in the middle of its second try of a stage keeps both attempts and the first try's
// progress: each is written when it happens, not at exit.
TEST(RunProgressKilled, AttemptsAndTheBestSurviveAKillDuringARun) {
    test_support::TempDirectory directory{"run-progress-kill"};
    const std::string data = (directory.Path() / "data").string();
    const std::string script = (directory.Path() / "kill.txt").string();
    std::ofstream(script) << "autopilot fail-at-tile " << TileIDDecoder::LevelToId(Stage) + FallTile << "\n"
                          << "wait-seconds 10\n"
                          << "expect state GameOver\n"
                          << "press RestartButton\n"
                          << "wait-seconds 2\n"
                          << "expect attempt 2\n"
                          << "print\n"
                          << "wait-seconds 3600\n";
    {
        // The game-over screen's first tutorials would cover its restart button.
        GameHarness seed;
        seed.SetUp(data);
        for (const char* key :
             {GameOverTutorialManager::TurtleTutorialDoneKey, GameOverTutorialManager::SkipTutorialDoneKey,
              GameOverTutorialManager::GemCollectionTutorialDoneKey})
            prefs::Store().SetInt(key, 1);
        seed.TearDown();
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], 1);
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        const std::string stage = std::to_string(Stage);
        const char* argv[] = {BRINDLE_GAME_BIN, "--headless", "--data-dir",   data.c_str(), "--stage",
                              stage.c_str(),    "--script",   script.c_str(), nullptr};
        ::execv(BRINDLE_GAME_BIN, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(out[1]);
    // The printed line says the second try is under way.
    std::string printed;
    char c = 0;
    while (printed.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) printed.push_back(c);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own (" << WEXITSTATUS(status)
                                     << "): " << printed;
    ASSERT_NE(printed.find("\"attempt\":2"), std::string::npos) << printed;

    GameHarness harness;
    harness.SetUp(data);
    EXPECT_EQ(StageAttempts::Attempts(Stage), 2);
    EXPECT_EQ(StageAttempts::BestProgress(Stage), PercentAtTile(FallTile));
    harness.TearDown();
}

}  // namespace
}  // namespace brindle
