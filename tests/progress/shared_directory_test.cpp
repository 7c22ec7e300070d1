// Two processes saving on one data directory, killed at random moments: whatever either reported
// saved is still in the file, and the file is always whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>

#include "engine/platform/data_directory_lock.h"
#include "progress/save_queue.h"
#include "tests/progress/progress_test_support.h"

namespace brindle {
namespace {

using SharedDirectory = testing::ProgressFixture;
constexpr int Partition = 1;

// Adds one level after another to partition 1, each time as a tool does it: lock the directory, read
// the file, add the record, write the file, let go, then report the level through `report`. Levels
// are first, first + 2, ... so the two children never add the same one.
[[noreturn]] void SaveForever(int first, int report) {
    for (int level = first;; level += 2) {
        platform::DataDirectoryClaim claim =
            platform::ClaimDataDirectory(platform::DataDirectory(), platform::ToolLockWait);
        if (!claim.Ok()) ::_exit(3);
        LevelProgressManager::ResetInMemoryState();
        std::vector<ProgressStatusRecord> records =
            LevelProgressManager::SaveFileIO::Load(Partition).value_or(std::vector<ProgressStatusRecord>{});
        records.emplace_back(50 + level % 50, std::array<bool, 3>{true, level % 3 == 0, false}, false);
        // The worker thread of the save queue does not exist after fork: write directly.
        if (!WriteFileAtomically(LevelProgressManager::SaveFileIO::GetFilePath(Partition),
                                 ProgressSerializer().Serialize(records))
                 .empty()) {
            ::_exit(4);
        }
        claim.lock.Release();
        const int saved = 50 + level % 50;
        if (::write(report, &saved, sizeof saved) != sizeof saved) ::_exit(5);
        if (level >= 48) ::_exit(0);  // partition full; the round ends
    }
}

TEST_F(SharedDirectory, TwoProcessesKilledMidSaveLoseNothingTheyReportedSaved) {
    core::SetLogSink([](core::LogLevel, std::string_view) {});
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::uniform_int_distribution<int> savesFirst(2, 12);
    int totalReported = 0;
    for (int round = 0; round < 40; ++round) {
        std::filesystem::remove(LevelProgressManager::SaveFileIO::GetFilePath(Partition));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                ::close(pipeEnds[0]);
                SaveForever(c, pipeEnds[1]);
            }
        }
        ::close(pipeEnds[1]);

        // Kill both after a few reported saves and a random moment more.
        std::set<int> reported;
        const int wanted = savesFirst(random);
        int level = 0;
        while (static_cast<int>(reported.size()) < wanted &&
               ::read(pipeEnds[0], &level, sizeof level) == sizeof level)
            reported.insert(level);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        for (const pid_t child : children) ::kill(child, SIGKILL);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << "a saving child failed on its own, status " << status;
        }
        // Reports that were under way when the kill came count too.
        while (::read(pipeEnds[0], &level, sizeof level) == sizeof level) reported.insert(level);
        ::close(pipeEnds[0]);

        Manager::ResetInMemoryState();
        const auto loaded = Manager::SaveFileIO::Load(Partition);
        ASSERT_TRUE(loaded.has_value()) << "round " << round << ": the file is broken or missing";
        std::set<int> kept;
        for (const Record& r : *loaded) kept.insert(r.Level());
        for (const int saved : reported)
            EXPECT_TRUE(kept.count(saved)) << "round " << round << ": lost level " << saved;
        totalReported += static_cast<int>(reported.size());
    }
    EXPECT_GT(totalReported, 40 * 2);
}

}  // namespace
}  // namespace brindle
