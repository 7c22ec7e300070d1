/*
 * Checks how the next-level number is worked out again from save files when the preference store
 * has none. Each case groups its records into partition files, may store a number, reads the level
 * register once, runs the rebuild, and then compares its result with both registers, the stored
 * key and the log. The fixture puts a reopened store and reset registers on top of the base
 * fixture's new data directory.
 */
#include "progress/place_from_saves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "engine/prefs/preference_store.h"
#include "state/level.h"
#include "tests/progress/progress_test_support.h"

namespace brindle {
namespace {

using Record = LevelProgressManager::ProgressStatus;

struct PlaceCase {
    const char* name;
    std::vector<Record> saved;  // written to the files of their partitions
    std::optional<int> stored;  // "next_level" in the store, if any
    // What the rebuild returns: 0 if no record has a star or crown, and also if a number was
    // already stored.
    int rebuilt;
    int nextLevel;

    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PlaceFromSaves : public testing::ProgressFixture, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        prefs::ReopenStore();
        Level::Reset();
    }
    void TearDown() override {
        prefs::Store().Close();
        Level::Reset();
        ProgressFixture::TearDown();
    }
};

TEST_P(PlaceFromSaves, NextLevelIsOnePastTheLastStageWithAStarOrACrown) {
    std::map<int, std::vector<Record>> files;
    // Gather records by partition first: WriteBytes truncates, so writing them one at a time would
    // leave only the last record of each partition.
    for (const Record& record : GetParam().saved)
        files[Manager::GetPartition(record.Level())].push_back(record);
    for (const auto& [partition, records] : files)
        WriteBytes(Manager::SaveFileIO::GetFilePath(partition), ProgressSerializer().Serialize(records));
    if (GetParam().stored) prefs::Store().SetInt(Level::NextLevelKey, *GetParam().stored);
    // Something read the stage registers before: they follow the rebuilt value all the same.
    EXPECT_EQ(Level::NextLevel().Value(), GetParam().stored.value_or(0));

    EXPECT_EQ(RebuildNextLevelFromSaves(), GetParam().rebuilt);
    EXPECT_EQ(Level::NextLevel().Value(), GetParam().nextLevel);
    EXPECT_EQ(Level::Current().Value(), std::min(GetParam().nextLevel, Level::LevelMax));
    // `stored` counts by being set, whatever its value. A run that rebuilds nothing must not leave
    // a new key behind.
    EXPECT_EQ(prefs::Store().HasKey(Level::NextLevelKey), GetParam().stored || GetParam().rebuilt > 0);
    EXPECT_EQ(Log().size(), GetParam().rebuilt > 0 ? 1u : 0u);
    if (GetParam().rebuilt > 0) {
        // Only reached when the log should hold its single line, which must name the rebuilt
        // number.
        EXPECT_NE(Log()[0].find("rebuilt it from the save files as " + std::to_string(GetParam().rebuilt)),
                  std::string::npos)
            << Log()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceFromSaves,
    ::testing::Values(
        PlaceCase{"FreshInstall", {}, std::nullopt, 0, 0},
        // Stage 120's record was only looked at (a fresh record in a saved partition).
        PlaceCase{"LastStarredStageCounts",
                  {Record(7, {true, false, false}, false), Record(60, {true, true, true}, true), Record(120)},
                  std::nullopt,
                  61,
                  61},
        PlaceCase{"ACrownAlone", {Record(33, {false, false, false}, true)}, std::nullopt, 34, 34},
        PlaceCase{"EveryStage", {Record(499, {false, true, false}, false)}, std::nullopt, 500, 500},
        PlaceCase{"OnlyLookedAt", {Record(3), Record(4)}, std::nullopt, 0, 0},
        PlaceCase{"AStoredValueIsKept", {Record(60, {true, true, true}, true)}, 3, 0, 3}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brindle
