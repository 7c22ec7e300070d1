/*
 * Checks the store that keeps one best replay per stage: how two runs are ranked, that only a
 * better run replaces the kept one, and that a damaged, outdated or slowed file counts as no run.
 * The fixture gives each of its tests a temporary data directory, and BestRuns::Forget stands in
 * for a new session, so the next Of has to go back to the file. The last test forks a child that
 * keeps rewriting the file, kills it, and reads what is left.
 */
#include "replay/best_runs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "replay/stage_digest.h"
#include "tests/support/log_expectation.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

Replay RunOf(int stars, int furthest, std::uint32_t frames) {
    Replay r;
    r.stage = 20;
    r.gameVersion = "1.0.0";
    r.outcome = {frames, RunEnd::Fell, 20, stars, 0, furthest, furthest};
    // The digest comes from the current stage data, so a file holding this run is accepted. A test
    // that wants an outdated run has to change it afterwards.
    r.stageDigest = StageDigest(20, 20);
    r.taps = {10, 20};
    return r;
}

class BestRunsTest : public ::testing::Test {
protected:
    // BestRuns keeps its state per process, not per test, so it is cleared after the directory
    // changes. Otherwise a run from an earlier test could answer for this one.
    void SetUp() override {
        platform::SetDataDirectory(dir.Path());
        BestRuns::Forget();
    }
    void TearDown() override { BestRuns::Forget(); }

    test_support::TempDirectory dir{"best-runs"};
};

TEST(BetterRun, StarsThenDistanceThenFewerFrames) {
    struct Case {
        Replay a, b;
        bool better;
    };
    // Each row lets a lower rule disagree with the higher one: two stars win despite a shorter and
    // slower run, and tile 20030 beats 20029 despite 400 more frames. One frame less decides an
    // equal distance, and an equal run is not better, so a tie keeps the old one.
    const Case cases[] = {
        {RunOf(2, 20005, 900), RunOf(1, 20030, 500), true},
        {RunOf(1, 20030, 900), RunOf(1, 20029, 500), true},
        {RunOf(1, 20030, 899), RunOf(1, 20030, 900), true},
        {RunOf(1, 20030, 900), RunOf(1, 20030, 900), false},
        {RunOf(0, 20040, 100), RunOf(1, 20001, 900), false},
    };
    for (const Case& c : cases) EXPECT_EQ(BetterRun(c.a, c.b), c.better) << c.a.outcome.stars;
}

TEST_F(BestRunsTest, KeepsOnlyABetterRunAndReadsItBackInANewSession) {
    EXPECT_EQ(BestRuns::Of(20), nullptr);
    EXPECT_TRUE(BestRuns::Offer(RunOf(1, 20010, 600)));
    // One tile short at equal stars loses, even with half the frames.
    EXPECT_FALSE(BestRuns::Offer(RunOf(1, 20009, 300)));
    EXPECT_TRUE(BestRuns::Offer(RunOf(2, 20004, 300)));
    BestRuns::Forget();
    const Replay* best = BestRuns::Of(20);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(*best, RunOf(2, 20004, 300));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "replays/stage-020.brpl"));
}

TEST_F(BestRunsTest, ADamagedOrOutdatedFileIsNoBestRunAndTheNextRunTakesItsPlace) {
    std::filesystem::create_directories(dir / "replays");
    Replay outdated = RunOf(3, 20050, 100);
    // One flipped bit leaves a file that still encodes properly, so only the digest comparison can
    // rule it out.
    outdated.stageDigest ^= 1;
    const std::vector<std::uint8_t> bytes = EncodeReplay(outdated);
    std::ofstream(dir / "replays/stage-020.brpl", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream takes this as a C string and stops at the zero byte, so five bytes reach the
    // file, which is why the expected reason is truncation.
    std::ofstream(dir / "replays/stage-021.brpl", std::ios::binary) << "BRPL\x01\x00 damaged";
    EXPECT_EQ(BestRuns::Of(20), nullptr);
    {
        test_support::ExpectLog refused(core::LogLevel::Warning,
                                        "stage-021.brpl is refused: it is truncated");
        EXPECT_EQ(BestRuns::Of(21), nullptr);
    }
    // With no stars this run would lose to the three-star run in the file, so its acceptance shows
    // that the outdated one was not counted.
    EXPECT_TRUE(BestRuns::Offer(RunOf(0, 20002, 100)));
    BestRuns::Forget();
    ASSERT_NE(BestRuns::Of(20), nullptr);
    EXPECT_EQ(BestRuns::Of(20)->outcome.stars, 0);
}

// A slowed run is no best run, offered or found in the file: best runs count frames at full speed.
TEST_F(BestRunsTest, ASlowedRunIsNeverABestRun) {
    Replay slowed = RunOf(3, 20050, 100);
    slowed.speed = 70;
    EXPECT_FALSE(BestRuns::Offer(slowed));
    EXPECT_FALSE(std::filesystem::exists(dir / "replays/stage-020.brpl"));
    // Write stores the run without the check that Offer makes, which puts a slowed run on disk for
    // Of to turn down.
    ASSERT_EQ(BestRuns::Write(slowed), "");
    BestRuns::Forget();
    EXPECT_EQ(BestRuns::Of(20), nullptr);
    EXPECT_TRUE(BestRuns::Offer(RunOf(0, 20002, 100)));
}

// A child writes the best run over and over, alternating two runs, and is killed at a random moment:
// the file is always one of the two, whole.
TEST_F(BestRunsTest, KilledWhileWritingLeavesTheOldOrTheNewFileWhole) {
    const Replay a = RunOf(1, 20010, 600);
    Replay b = RunOf(2, 20020, 700);
    // The 400 taps make this file much longer than the one for a, so a mixture of the two could
    // not pass for either.
    b.taps.resize(400);
    for (std::size_t i = 0; i < b.taps.size(); ++i) b.taps[i] = static_cast<std::uint32_t>(i + 1);
    // A whole file exists before the first kill, so a child that dies before finishing any write
    // still leaves one to read.
    ASSERT_EQ(BestRuns::Write(a), "");
    std::mt19937 random(24u);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool flip = false;; flip = !flip) {
                // _exit ends the child without running the test framework's exit handlers. Its
                // normal exit makes WIFSIGNALED false in the parent, so a failed write is reported
                // as such.
                if (!BestRuns::Write(flip ? a : b).empty()) ::_exit(3);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        // The child is reaped before the file is read, so nothing can be writing to it during the
        // check.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writing child failed on its own, status " << status;
        const DecodedReplay read = ReadReplayFile(BestRuns::FileOf(20));
        ASSERT_TRUE(read.replay) << "round " << round << ": " << read.error;
        if (*read.replay == a) {
            ++sawA;
        } else {
            ASSERT_EQ(*read.replay, b) << "round " << round;
            ++sawB;
        }
    }
    // Both contents were seen, so the kills did land between writes of each.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace
}  // namespace brindle
