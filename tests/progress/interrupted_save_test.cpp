#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "progress/save_queue.h"
#include "tests/progress/progress_test_support.h"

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

// Blocks until `count` bytes have come through the pipe, or it closes; returns how many came.
int ReadBytes(int fd, int count) {
    int got = 0;
    char byte;
    while (got < count) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) {
            ++got;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return got;
}

// A child process saves the same partition over and over, alternating two contents and reporting each
// finished save through a pipe, and is killed at a random moment after its second save; whatever moment
// that was, the file holds in full what the last reported save wrote, or what the one after it wrote.
TEST_F(InterruptedSave, KilledMidSaveLeavesTheOldOrTheNewFile) {
    const std::filesystem::path file = LevelProgressManager::SaveFileIO::GetFilePath(1);
    const std::vector<std::uint8_t> a = FullPartition(false);
    const std::vector<std::uint8_t> b = FullPartition(true);
    ASSERT_EQ(WriteFileAtomically(file, a), "");
    // The child's first save writes a, its second b, and so on.
    const auto written = [&](int saves) -> const std::vector<std::uint8_t>& {
        return saves % 2 == 1 ? a : b;
    };

    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < 150; ++round) {
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only async-safe calls and exits in the child: no gtest, no static destructors.
            ::close(saved[0]);
            for (bool flip = false;; flip = !flip) {
                if (!WriteFileAtomically(file, flip ? b : a).empty()) ::_exit(3);
                if (::write(saved[1], "s", 1) != 1) ::_exit(4);
            }
        }
        ::close(saved[1]);
        const int before = ReadBytes(saved[0], 2);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int saves = before + ReadBytes(saved[0], 1 << 30);  // the rest, up to the closed end
        ::close(saved[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own, status " << status;
        ASSERT_GE(saves, 2);

        const std::vector<std::uint8_t> now = FileBytes(file);
        ASSERT_TRUE(now == written(saves) || now == written(saves + 1))
            << "round " << round << ", " << saves << " saves: a broken or stale file of " << now.size()
            << " bytes";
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
