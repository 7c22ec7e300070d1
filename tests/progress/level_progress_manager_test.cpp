/*
 * Runs the progress manager against real files in the fixture's data directory. Stars and gems
 * collected in a run are buffered; HandleLevelClear merges them into the level's record, queues a
 * save of its partition of 50 levels and announces the result. Partitions load on first use, so
 * tests prepare files before asking for a level, or call ResetInMemoryState to force a reload.
 * Saves finish later, so WaitForSaves has to come before a test looks at the disk. The later
 * suites feed in unreadable, damaged, linked and blocked files and check what is kept, logged and
 * written back.
 */
#include "progress/level_progress_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <ostream>

#include "tests/progress/progress_test_support.h"

namespace brindle {
namespace {

using testing::ProgressFixture;
using Manager = LevelProgressManager;
using Record = LevelProgressManager::ProgressStatus;
namespace fs = std::filesystem;

// One run of level 7, from the record on disk to the record and the announcements expected after
// the clear.
struct ClearCase {
    const char* name;
    std::optional<Record> before;  // the saved record of level 7 when the run starts
    std::vector<int> stars;        // picked up in the run, in order
    int gems;
    // Without a value SetGemObjective is not called at all, which is a different case from an
    // objective of 0.
    std::optional<int> objective;
    Record after;
    bool saved;
    // The number announced, which counts what this run picked up, new or not, plus one for a
    // crown: three stars and 2 of 2 gems give 4. It is announced even when nothing is saved.
    int starSaved;

    // GoogleTest finds this friend by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

class HandleLevelClear : public ProgressFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(HandleLevelClear, MergesSavesAndAnnounces) {
    const ClearCase& c = GetParam();
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    // The earlier record goes in through a real save, which must be finished before the partition
    // is loaded below.
    if (c.before) {
        Manager::SaveFileIO::Save({*c.before}, 0);
        Manager::SaveFileIO::WaitForSaves();
    }
    Manager::GetProgressStatus(7);  // loads the partition, so the file may go
    // With the file gone, its presence after the clear proves that this clear wrote it. Removing a
    // file that is not there is no error.
    fs::remove(file);

    std::vector<int> starSaved;
    std::vector<std::pair<int, int>> cleared;
    rx::Subscription a = Manager::OnStarSaved().Subscribe([&](int n) { starSaved.push_back(n); });
    rx::Subscription b =
        Manager::OnLevelClear.Subscribe([&](int level, int n) { cleared.emplace_back(level, n); });

    if (c.objective) Manager::SetGemObjective(7, *c.objective);
    for (int star : c.stars) Manager::CollectStar(7, star);
    for (int i = 0; i < c.gems; ++i) Manager::CollectGem(7);
    Manager::HandleLevelClear(7);
    Manager::SaveFileIO::WaitForSaves();

    const auto& status = Manager::GetProgressStatus(7);
    EXPECT_EQ(status.Collected(), c.after.Collected());
    EXPECT_EQ(status.GemComplete(), c.after.GemComplete());
    // A run that improves nothing must not write at all, which shows as the file still missing.
    EXPECT_EQ(fs::exists(file), c.saved);
    if (c.saved) {
        EXPECT_EQ(FileRecords(0), std::vector<Record>{c.after});
    }
    // Exactly one announcement per clear, a zero included.
    EXPECT_EQ(starSaved, std::vector<int>{c.starSaved});
    EXPECT_EQ(cleared, (std::vector<std::pair<int, int>>{{7, c.starSaved}}));

    // The buffers are empty afterwards: clearing again saves nothing new and counts nothing.
    fs::remove(file);
    // Had the run's stars stayed buffered, the second clear would announce them again instead of
    // 0.
    Manager::HandleLevelClear(7);
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(starSaved.back(), 0);
}

// The rows pin the merge rule. Stars are added to the record when the run picked up more than it
// holds: with star 0 saved, picking up {1} is one against one and changes nothing, while {1, 2} is
// two against one and gives all three. A new crown is saved even when the stars are not an
// improvement. It takes three stars and the full gem objective, so 1 gem of 2 misses it, and so do
// two stars with 3 gems of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleLevelClear,
    ::testing::Values(
        ClearCase{"TwoNewStars", std::nullopt, {0, 2}, 0, 0, Record(7, {true, false, true}, false), true, 2},
        ClearCase{"FewerStarsThanSaved",
                  Record(7, {true, true, false}, false),
                  {2},
                  0,
                  0,
                  Record(7, {true, true, false}, false),
                  false,
                  1},
        ClearCase{"AsManyStarsEvenIfOneIsNew",
                  Record(7, {true, false, false}, false),
                  {1},
                  0,
                  0,
                  Record(7, {true, false, false}, false),
                  false,
                  1},
        ClearCase{"MoreStarsAddToTheOldOnes",
                  Record(7, {true, false, false}, false),
                  {1, 2},
                  0,
                  0,
                  Record(7, {true, true, true}, false),
                  true,
                  2},
        ClearCase{"CrownSavedThoughTheStarsWereSaved",
                  Record(7, {true, true, true}, false),
                  {2, 0, 1},
                  2,
                  2,
                  Record(7, {true, true, true}, true),
                  true,
                  4},
        ClearCase{
            "OneGemMissed", std::nullopt, {0, 1, 2}, 1, 2, Record(7, {true, true, true}, false), true, 3},
        ClearCase{"NoGemObjectiveRecorded",
                  std::nullopt,
                  {0, 1, 2},
                  0,
                  std::nullopt,
                  Record(7, {true, true, true}, false),
                  true,
                  3},
        ClearCase{"EveryGemButTwoStars",
                  std::nullopt,
                  {0, 1},
                  3,
                  3,
                  Record(7, {true, true, false}, false),
                  true,
                  2},
        ClearCase{"NothingPickedUp", std::nullopt, {}, 0, 0, Record(7), false, 0}),
    [](const ::testing::TestParamInfo<ClearCase>& param) { return std::string(param.param.name); });

class PartitionFiles : public ProgressFixture,
                       public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(PartitionFiles, LevelGoesToItsFile) {
    const auto [level, fileName] = GetParam();
    Manager::CollectStar(level, 1);
    Manager::HandleLevelClear(level);
    Manager::SaveFileIO::WaitForSaves();

    const fs::path dir = _dataDir / "save";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename().string());
    // Comparing the whole listing also shows that no temporary file stays behind.
    EXPECT_EQ(files, std::vector<std::string>{fileName});
    EXPECT_EQ(FileRecords(Manager::GetPartition(level)),
              std::vector<Record>{Record(level, {false, true, false}, false)});

    // Drops the loaded partitions, so the answers below have to come from the file.
    Manager::ResetInMemoryState();
    EXPECT_TRUE(Manager::HasCollected(level, 1));
    EXPECT_FALSE(Manager::HasCollected(level, 0));
}

// The file number is the level divided by 50, rounded down; 49 and 50 sit on either side of a
// boundary, and 499 falls in file 9.
INSTANTIATE_TEST_SUITE_P(Cases, PartitionFiles,
                         ::testing::Values(std::pair{0, "ssf0.sav"}, std::pair{49, "ssf0.sav"},
                                           std::pair{50, "ssf1.sav"}, std::pair{499, "ssf9.sav"}));

using LevelProgress = ProgressFixture;

TEST_F(LevelProgress, FirstRunCreatesTheDirectoryAndHasNothing) {
    ASSERT_FALSE(fs::exists(_dataDir / "save"));
    // Asking for a status is enough to create the directory, and a missing file is a normal first
    // run that logs nothing.
    const auto& status = Manager::GetProgressStatus(0);
    EXPECT_TRUE(fs::is_directory(_dataDir / "save"));
    EXPECT_EQ(status.Collected(), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(status.GemComplete());
    EXPECT_EQ(Manager::GetStarsCrownsCollected(), std::pair(0, 0));
    EXPECT_TRUE(Log().empty());
}

TEST_F(LevelProgress, StarsAndCrownsCountEveryPartition) {
    Manager::SaveFileIO::Save({Record(3, {true, true, true}, true), Record(10, {false, true, false}, false)},
                              0);
    Manager::SaveFileIO::Save({Record(498, {true, false, true}, true)}, 9);
    Manager::SaveFileIO::WaitForSaves();
    // Stars are 3 + 1 + 2 = 6 over files 0 and 9, and the crowns are those of levels 3 and 498.
    EXPECT_EQ(Manager::GetStarsCrownsCollected(), std::pair(6, 2));
    // Every level now has a record in memory, in its own partition.
    EXPECT_EQ(Manager::ProgressStatusPartition(4).Size(), 50u);
}

TEST_F(LevelProgress, PartitionKeepsTheFileOrderAndAppendsNewLevels) {
    Manager::SaveFileIO::Save(
        {Record(12, {true, false, false}, false), Record(3, {false, true, false}, false)}, 0);
    Manager::SaveFileIO::WaitForSaves();
    // Merely asking for level 5 adds an empty record at the end, and the next save of the
    // partition writes it out too.
    Manager::GetProgressStatus(5);
    Manager::CollectStar(3, 0);
    Manager::CollectStar(3, 2);
    // Two stars picked up against one saved, so they merge to three; the record is changed in
    // place, behind level 12.
    Manager::HandleLevelClear(3);
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_EQ(FileRecords(0), (std::vector<Record>{Record(12, {true, false, false}, false),
                                                   Record(3, {true, true, true}, false), Record(5)}));
}

struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A part of the log message that tells this kind of bad file from the others.
    const char* says;

    friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }
};

class UnreadableFile : public ProgressFixture, public ::testing::WithParamInterface<BadFile> {};

// Three lookups touch the bad partition, but the failed load is logged once, since the partition
// then counts as loaded. HasCollected leaves it empty, while GetProgressStatus(8) adds a record;
// that is why level 8 comes before level 7 in the file written at the end.
TEST_P(UnreadableFile, LeavesThePartitionEmptyLogsOnceAndIsOverwritten) {
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    WriteBytes(file, GetParam().bytes);

    EXPECT_FALSE(Manager::HasCollected(7, 0));
    EXPECT_EQ(Manager::ProgressStatusPartition(0).Size(), 0u);
    Manager::GetProgressStatus(8);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(GetParam().says), std::string::npos) << log[0];

    Manager::CollectStar(7, 0);
    Manager::HandleLevelClear(7);
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_EQ(FileRecords(0), (std::vector<Record>{Record(8), Record(7, {true, false, false}, false)}));
}

// Half of a file with a single record, so there is no whole record to rescue from it.
std::vector<std::uint8_t> Truncated() {
    std::vector<std::uint8_t> bytes =
        ProgressSerializer().Serialize(std::vector<Record>{Record(7, {true, true, true}, true)});
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> AString() {
    // A .NET stream holding the string "ssf": header, BinaryObjectString, MessageEnd.
    return {0x00, 0x01, 0, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0,   0,   0,   0,
            0,    0,    0, 0x06, 0x01, 0,    0,    0,    0x03, 's',  's', 'f', 0x0B};
}

// The first three are not readable as progress at all; the last one is a well-formed stream with
// the wrong content, so it gets a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(BadFile{"Truncated", Truncated(), "not a progress file"},
                      BadFile{"Garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2}, "not a progress file"},
                      BadFile{"Empty", {}, "not a progress file"},
                      BadFile{"AnotherObject", AString(), "some other object"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

// A full file of 50 records: every fifth crowned (with its three stars), the others with star 1.
std::vector<Record> FullPartition() {
    std::vector<Record> records;
    for (int level = 0; level < Manager::LevelsPerPartition; ++level) {
        // A crown implies all three stars, so a crowned record can be rebuilt without its star
        // flags. The damage cases below rely on this.
        const bool crown = level % 5 == 0;
        records.emplace_back(level, std::array<bool, 3>{crown, true, crown}, crown);
    }
    return records;
}

// The file as the game writes it ends with one 13-byte star-flag array per record, then MessageEnd;
// each record before them (but the first) takes 19 bytes.
constexpr std::size_t FlagArrayBytes = 13;
constexpr std::size_t RecordBytes = 19;

// Offset of a record's star flags, counted back from the end of an undamaged file. For record 20
// there are 30 arrays from its own to the last, so it is fileSize - 1 - 390.
std::size_t FlagsOf(std::size_t fileSize, std::size_t record) {
    return fileSize - 1 - FlagArrayBytes * (Manager::LevelsPerPartition - record);
}

struct Damage {
    const char* name;
    // Edits the bytes of a full, valid file in place.
    std::function<void(std::vector<std::uint8_t>&)> apply;
    std::vector<int> kept;  // the stages whose records survive, in file order

    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// The crowned levels from `from` up to but not including `to`: Crowned(20) gives 20, 25, 30, 35,
// 40 and 45.
std::vector<int> Crowned(int from, int to = Manager::LevelsPerPartition) {
    std::vector<int> levels;
    for (int level = from; level < to; ++level) {
        if (level % 5 == 0) levels.push_back(level);
    }
    return levels;
}

// Levels 0 to count - 1 followed by `then`: the records with whole flags, then those rescued by
// their crown.
std::vector<int> UpTo(int count, std::vector<int> then) {
    std::vector<int> levels;
    for (int level = 0; level < count; ++level) levels.push_back(level);
    levels.insert(levels.end(), then.begin(), then.end());
    return levels;
}

class DamagedFile : public ProgressFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, KeepsTheWholeRecordsBeforeTheDamageAndWritesThemBack) {
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    std::vector<std::uint8_t> bytes = ProgressSerializer().Serialize(FullPartition());
    GetParam().apply(bytes);
    WriteBytes(file, bytes);

    std::vector<Record> expected;
    for (int level : GetParam().kept) expected.push_back(FullPartition()[static_cast<std::size_t>(level)]);
    // The first call loads the partition, which is when the damage is found and the rescue
    // happens.
    std::vector<Record> loaded(Manager::ProgressStatusPartition(0).begin(),
                               Manager::ProgressStatusPartition(0).end());
    EXPECT_EQ(loaded, expected);
    // The rescued records are written back through the save queue, so the file is not settled
    // before this.
    Manager::SaveFileIO::WaitForSaves();

    // The damaged bytes are kept aside, the kept records are in the file again, and the log says which.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; what follows it in the name is left open.
        if (entry.path().filename().string().rfind("ssf0.sav.corrupt-", 0) == 0)
            aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileBytes(aside[0]), bytes);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("is damaged"), std::string::npos) << log[0];
    // With nothing rescued no new file is written, and the level range is reported as starting
    // empty.
    if (expected.empty()) {
        EXPECT_FALSE(fs::exists(file));
        EXPECT_NE(log[0].find("stages 0 to 49 start empty"), std::string::npos) << log[0];
    } else {
        EXPECT_EQ(FileRecords(0), expected);
        EXPECT_NE(log[0].find("kept the " + std::to_string(expected.size()) + " whole record(s)"),
                  std::string::npos)
            << log[0];
    }
}

// Cutting 5 bytes into the flags of record 20 leaves 0 to 19 whole, and later records survive if
// crowned. The cut among the records takes the ten last ones and 3 bytes of record 39, so 0 to 38
// remain without flags and just the crowned ones up to 35 are kept. A missing end byte costs no
// record but still counts as damage. A broken header or an empty file leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"TruncatedInTheStarFlags", [](auto& b) { b.resize(FlagsOf(b.size(), 20) + 5); },
               UpTo(20, Crowned(20))},
        Damage{"FlippedInTheStarFlags",
               [](auto& b) {
                   const std::size_t at = FlagsOf(b.size(), 30);
                   // Flips 16 different bytes spread over the tail, which is 261 bytes long here.
                   // The first is the start of record 30's flags, so the records before it stay
                   // whole.
                   for (std::size_t i = 0; i < 16; ++i) b[at + i * 40 % (b.size() - at)] ^= 0x5a;
               },
               UpTo(30, Crowned(30))},
        // Only the crowns are left of records whose flags the damage took, and only the whole ones.
        Damage{"TruncatedInTheRecords",
               [](auto& b) { b.resize(FlagsOf(b.size(), 0) - RecordBytes * 10 - 3); }, Crowned(0, 39)},
        Damage{"NoEnd", [](auto& b) { b.pop_back(); }, UpTo(50, {})},
        Damage{"FlippedInTheHeader", [](auto& b) { b[1] ^= 0xff, b[14] ^= 0x10; }, {}},
        Damage{"Empty", [](auto& b) { b.clear(); }, {}}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(LevelProgress, ALinkedFileIsReadAndWrittenWhereItPoints) {
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    const fs::path elsewhere = _dataDir / "synced" / "stages.sav";
    WriteBytes(elsewhere,
               ProgressSerializer().Serialize(std::vector<Record>{Record(7, {true, false, false}, false)}));
    fs::create_directories(file.parent_path());
    // A relative link is resolved from the directory it lies in, so the target is worked out from
    // there.
    fs::create_symlink(fs::relative(elsewhere, file.parent_path()), file);

    EXPECT_TRUE(Manager::HasCollected(7, 0));
    Manager::CollectStar(3, 1);
    Manager::HandleLevelClear(3);
    Manager::SaveFileIO::WaitForSaves();
    // A save that renamed its new file over the link would replace the link with a plain file; it
    // has to write at the target instead.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(FileRecords(0), (std::vector<Record>{Record(7, {true, false, false}, false),
                                                   Record(3, {false, true, false}, false)}));
    // One entry means that the save left no temporary file next to the target either.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.parent_path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LevelProgress, ADanglingLinkIsLeftAsItIsAndItsStagesAreNotSaved) {
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    fs::create_directories(file.parent_path());
    // Creating a link does not need its target to exist.
    fs::create_symlink(_dataDir / "unmounted" / "stages.sav", file);

    EXPECT_FALSE(Manager::HasCollected(7, 0));
    Manager::CollectStar(7, 0);
    Manager::HandleLevelClear(7);
    Manager::SaveFileIO::WaitForSaves();
    // is_symlink looks at the link itself, whereas exists would follow it and report false.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(_dataDir / "unmounted"));
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("a link that leads nowhere"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("stages 0 to 49 are not saved"), std::string::npos) << log[0];
}

TEST_F(LevelProgress, FailedSaveIsLoggedAndRetriedAtTheNextClear) {
    const fs::path file = Manager::SaveFileIO::GetFilePath(0);
    // The partition is loaded while its path is still free, so the directory made next gets in the
    // way of the save alone.
    Manager::GetProgressStatus(7);
    fs::create_directories(file);  // a directory where the file belongs: the rename must fail

    Manager::CollectStar(7, 0);
    Manager::HandleLevelClear(7);
    Manager::SaveFileIO::WaitForSaves();
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("rename failed"), std::string::npos) << log[0];
    // The failed save must also clear away its temporary file.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));

    // Removes the empty directory, so that the retry can succeed.
    fs::remove(file);
    Manager::HandleLevelClear(7);  // nothing new picked up, but the partition is still unsaved
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_EQ(FileRecords(0), std::vector<Record>{Record(7, {true, false, false}, false)});

    fs::remove(file);
    Manager::HandleLevelClear(7);  // saved now: no retry any more
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LevelProgress, QueuedSavesOfAPartitionEndWithTheNewestContent) {
    std::vector<Manager::SaveTask> tasks;
    std::vector<Record> records;
    for (int level = 0; level < 50; ++level) {
        records.emplace_back(level, std::array<bool, 3>{true, level % 2 == 1, false}, false);
        // Each save of file 0 holds one record more than the last, so an older save landing late
        // would show as a shorter list. Saves of file 2 are mixed in to show that the two files do
        // not disturb each other.
        tasks.push_back(Manager::SaveFileIO::Save(records, 0));
        tasks.push_back(Manager::SaveFileIO::Save({Record(100 + level)}, 2));
    }
    Manager::SaveFileIO::WaitForSaves();
    // Every task must complete with success, including those whose content a later save replaced.
    for (const Manager::SaveTask& task : tasks) {
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.Result().succeeded) << task.Result().error;
    }
    EXPECT_EQ(FileRecords(0), records);
    // The last round wrote level 100 + 49.
    EXPECT_EQ(FileRecords(2), std::vector<Record>{Record(149)});
    EXPECT_FALSE(fs::exists(fs::path(Manager::SaveFileIO::GetFilePath(0).string() + ".tmp")));
}

TEST_F(LevelProgress, SaveTaskCompletesOnlyWhenPumped) {
    Manager::SaveTask task = Manager::SaveFileIO::Save({Record(1)}, 0);
    // Completion is handed over in WaitForSaves, so this holds even if the write itself is already
    // done.
    EXPECT_FALSE(task.IsCompleted());
    Manager::SaveFileIO::WaitForSaves();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().file, Manager::SaveFileIO::GetFilePath(0));
}

TEST_F(LevelProgress, ResetSaveFilesWaitsForQueuedSavesThenDeletesEverything) {
    // Two saves for each of the ten files are left in the queue on purpose; one that ran after the
    // reset would bring the directory back.
    for (int i = 0; i < 20; ++i) Manager::SaveFileIO::Save({Record(i)}, i % 10);
    Manager::SaveFileIO::ResetSaveFiles();
    EXPECT_FALSE(fs::exists(_dataDir / "save"));
}

TEST_F(LevelProgress, CollectingFeedsTheLiveSlotsAndStreams) {
    int stars = 0;
    int gems = 0;
    rx::Subscription a = Manager::OnCollectStar().Subscribe([&](rx::Unit) { ++stars; });
    rx::Subscription b = Manager::OnCollectGem().Subscribe([&](rx::Unit) { ++gems; });
    auto live = Manager::GetRealtimeProgress(4);
    std::vector<bool> slot2;
    rx::Subscription c = live->Slots()[2].Subscribe([&](bool v) { slot2.push_back(v); });

    Manager::CollectStar(4, 2);
    Manager::CollectStar(4, 5);  // no such star: ignored
    Manager::CollectGem(4);
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(gems, 1);
    // A new subscriber gets the current value at once, hence the leading false.
    EXPECT_EQ(slot2, (std::vector<bool>{false, true}));
    // The same object is handed out for a level until ClearRealtimeProgress.
    EXPECT_EQ(Manager::GetRealtimeProgress(4), live);

    Manager::ClearRealtimeProgress();
    auto fresh = Manager::GetRealtimeProgress(4);
    EXPECT_NE(fresh, live);
    EXPECT_FALSE(fresh->Slots()[2].Value());
    EXPECT_TRUE(live->Slots()[2].Value());  // a holder keeps its old view alive
}

TEST_F(LevelProgress, LevelsOutsideTheStoredRangeTouchNoFile) {
    // The partition number is plain division, 999 / 50 = 19, and is not limited to the files in
    // use.
    EXPECT_EQ(Manager::GetPartition(999), 19);
    EXPECT_FALSE(Manager::HasCollected(1000, 0));
    // A negative level gets an empty status rather than a failure.
    EXPECT_FALSE(Manager::GetProgressStatus(-60).GemComplete());
    int count = -1;
    rx::Subscription s = Manager::OnStarSaved().Subscribe([&](int n) { count = n; });
    Manager::CollectStar(1000, 0);
    Manager::HandleLevelClear(1000);
    Manager::SaveFileIO::WaitForSaves();
    // The star still counts in the announcement although its level is not stored.
    EXPECT_EQ(count, 1);
    // Level 1000 would belong to partition 20, so this is the file a stray save would have made.
    EXPECT_FALSE(fs::exists(_dataDir / "save" / "ssf20.sav"));
}

}  // namespace
}  // namespace brindle
