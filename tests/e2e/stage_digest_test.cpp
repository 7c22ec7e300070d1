// The 500 stages as they play: every stage's map code, tuning and the autopilot's run of it from its
// own start, pinned line by line in tests/e2e/stage_digests.txt with one digest over them all. Any
// change to generation or simulation shows here and names the stages it moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "play/autoplay_run.h"
#include "play/sweep_digest.h"
#include "progress/save_queue.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

constexpr const char* PinnedFile = "tests/e2e/stage_digests.txt";
constexpr int MovedShown = 20;

std::vector<std::string> PinnedLines() {
    const char* source = std::getenv("BRINDLE_SOURCE_DIR");
    std::vector<std::string> lines;
    std::ifstream in(std::filesystem::path(source ? source : ".") / PinnedFile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(StageDigestTest, EveryStagePlaysAsPinned) {
    const std::vector<std::string> pinned = PinnedLines();
    ASSERT_EQ(pinned.size(), static_cast<std::size_t>(Level::LevelMax + 2)) << "no readable " << PinnedFile;

    const test_support::TempDirectory data("digest");
    GameHarness harness;
    harness.SetUp(data.Path());
    // Every save still reaches the disk whole; only the flushes wait for the end.
    SaveQueue::Instance().SetDurability(Durability::AtEnd);
    std::vector<std::string> lines;
    for (int stage = 0; stage <= Level::LevelMax; ++stage)
        lines.push_back(SweepLine(PlayStage(harness, stage)));
    harness.TearDown();
    SaveQueue::Instance().SetDurability(Durability::EverySave);

    int moved = 0;
    std::string report;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == pinned[i]) continue;
        if (++moved <= MovedShown) report += "  pinned " + pinned[i] + "\n  now    " + lines[i] + "\n";
    }
    EXPECT_EQ(moved, 0) << moved << " stages play otherwise than pinned:\n"
                        << report
                        << "If the change is meant, pin it again with: build/bin/brindle-autopilot --from 0 "
                           "--to 499 --digest --save-sync end > "
                        << PinnedFile;
    EXPECT_EQ(SweepDigestLine(lines), pinned.back());
}

}  // namespace
}  // namespace brindle
