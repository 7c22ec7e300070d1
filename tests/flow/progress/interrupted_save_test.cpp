#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "flow/progress/save_queue.h"
#include "tests/flow/progress/progress_test_support.h"

namespace brindle {
namespace {

using InterruptedSave = testing::ProgressFixture;

std::vector<std::uint8_t> FullPartition(bool variant) {
    std::vector<ProgressStatusRecord> records;
    for (int level = 50; level < 100; ++level) {
        records.emplace_back(level, std::array<bool, 3>{variant, !variant, level % 2 == 0}, variant);
    }
    return ProgressSerializer().Serialize(records);
}

// A child process saves the same partition over and over, alternating two contents, and is killed at a
// random moment; whatever moment that was, the file holds one of the two contents in full.
TEST_F(InterruptedSave, KilledMidSaveLeavesTheOldOrTheNewFile) {
    const std::filesystem::path file = LevelProgressManager::SaveFileIO::GetFilePath(1);
    const std::vector<std::uint8_t> a = FullPartition(false);
    const std::vector<std::uint8_t> b = FullPartition(true);
    ASSERT_EQ(WriteFileAtomically(file, a), "");

    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only async-safe exits in the child: no gtest, no static destructors.
            for (bool flip = false;; flip = !flip) {
                if (!WriteFileAtomically(file, flip ? b : a).empty()) ::_exit(3);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own, status " << status;

        const std::vector<std::uint8_t> now = FileBytes(file);
        ASSERT_TRUE(now == a || now == b)
            << "round " << round << ": a broken file of " << now.size() << " bytes";
        (now == a ? sawA : sawB) += 1;
    }
    // Both contents turned up, so the kills did land in the middle of the saving.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);

    // What a crash leaves behind (at most the temporary file) does not disturb loading.
    const auto loaded = LevelProgressManager::SaveFileIO::Load(1);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), 50u);
}

}  // namespace
}  // namespace brindle
