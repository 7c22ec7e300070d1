// Stored data under hostile conditions, through the game executable: each case builds one data
// directory, damages it one way, lets the game play stages 0 and 1 headless on it, and reads back what
// survived.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/data_directory_lock.h"
#include "engine/platform/owner_record.h"
#include "engine/prefs/preference_store.h"
#include "progress/progress_serializer.h"
#include "progress/save_queue.h"
#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

// The sanitizer build's vptr check probes memory through a pipe of its own: in a process out of file
// descriptors it reports every virtual call, so that case only runs in the plain build.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLE_TEST_SANITIZED
#endif
#endif
#ifdef BRINDLE_TEST_SANITIZED
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif

namespace fs = std::filesystem;
using Record = ProgressStatusRecord;
using namespace std::chrono_literals;
using testing::Count;
using testing::Outcome;
using testing::RunGame;

constexpr const char* MarkerKey = "kept_marker";
constexpr int MarkerValue = 42;
constexpr int NextLevel = 61;

class StoredData;

struct DamageCase {
    const char* name;
    std::function<void(StoredData&)> damage;
    std::function<void(StoredData&, const Outcome&)> check;
    std::optional<testing::ProcessLimit> limit = std::nullopt;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredData : public ::testing::TestWithParam<DamageCase> {
public:
    void SetUp() override {
        data = root / "data";
        // Stage 7 of the first file and stage 60 of the second were saved by earlier sessions, which
        // cleared every stage up to 60.
        WriteSave(0, {Record(7, {true, false, true}, false)});
        WriteSave(1, {Record(60, {true, true, true}, true)});
        prefs::PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(data));
        store.SetInt(MarkerKey, MarkerValue);
        store.SetInt("next_level", NextLevel);
        store.Close();
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all,
                            fs::perm_options::add | fs::perm_options::nofollow, ignored);
        }
        fs::remove_all(root, ignored);
    }

    fs::path Save(int partition) const {
        return data / "save" / ("ssf" + std::to_string(partition) + ".sav");
    }
    fs::path Prefs() const { return data / prefs::PreferenceStore::FileName; }

    void WriteSave(int partition, const std::vector<Record>& records) const {
        ASSERT_EQ(WriteFileAtomically(Save(partition), ProgressSerializer().Serialize(records)), "");
    }

    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The levels a partition's file holds; none when it is not a readable progress file.
    std::optional<std::set<int>> Levels(int partition) const {
        std::error_code ec;
        if (!fs::is_regular_file(Save(partition), ec)) return std::nullopt;
        const std::string bytes = Bytes(Save(partition));
        const auto decoded =
            ProgressSerializer().Deserialize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (decoded.outcome != ProgressSerializer::Outcome::Records) return std::nullopt;
        std::set<int> levels;
        for (const Record& r : decoded.records) levels.insert(r.Level());
        return levels;
    }

    // An int as it rests in a store file, read without writing anything.
    static std::optional<int> StoredInt(const fs::path& file, const char* key) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + file.string() + "?immutable=1";
        std::optional<int> value;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &query, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
            }
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return value;
    }

    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every session leaves the folder as tidy as it found it: no log files, no temporary files.
    void ExpectNoLeftovers() const {
        for (const fs::path& folder : {data, data / "save"}) {
            for (const std::string& name : Names(folder)) {
                EXPECT_EQ(name.find("-wal"), std::string::npos) << name;
                EXPECT_EQ(name.find("-shm"), std::string::npos) << name;
                EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            }
        }
    }

    std::vector<std::string> Aside(int partition) const {
        std::vector<std::string> found;
        for (const std::string& name : Names(data / "save")) {
            if (name.rfind("ssf" + std::to_string(partition) + ".sav.corrupt-", 0) == 0)
                found.push_back(name);
        }
        return found;
    }

    test_support::TempDirectory temp{"stored"};
    const fs::path& root = temp.Path();
    fs::path data;
    std::string damaged;
    std::optional<platform::DataDirectoryClaim> held;  // a second instance's view: another process has it
};

TEST_P(StoredData, TheGamePlaysOnAndKeepsWhatItCannotUse) {
    const DamageCase& c = GetParam();
    c.damage(*this);
    if (HasFatalFailure() || IsSkipped()) return;
    const Outcome outcome = RunGame(
        {"--headless", "--autoplay", "--stage", "0", "--until-stage", "2", "--data-dir", data.string()},
        c.limit);
    held.reset();
    c.check(*this, outcome);
}

// The game played as asked and saved stages 0 and 1 beside the partition's earlier record.
void PlayedAndSaved(StoredData& t, const Outcome& o) {
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
    EXPECT_EQ(t.Levels(1), std::set<int>{60});
    EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), MarkerValue);
    EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
    t.ExpectNoLeftovers();
}

// The first save file could not be read: it is exactly as it was, the run played on, the second file
// and the settings are whole.
void LeftAlone(StoredData& t, const Outcome& o, fs::file_type type) {
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(fs::symlink_status(t.Save(0)).type(), type);
    EXPECT_NE(o.err.find("cannot be read"), std::string::npos) << o.err;
    EXPECT_EQ(Count(o.err, "stages 0 to 49 are not saved in this run"), 1u) << o.err;
    EXPECT_TRUE(t.Aside(0).empty());
    EXPECT_EQ(t.Levels(1), std::set<int>{60});
    EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
    t.ExpectNoLeftovers();
}

const DamageCase Cases[] = {
    {"Untouched", [](StoredData&) {}, PlayedAndSaved},
    {"DamagedSaveIsMovedAside",
     [](StoredData& t) {
         std::string bytes = StoredData::Bytes(t.Save(0));
         bytes.replace(bytes.size() / 2, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
         std::ofstream(t.Save(0), std::ios::binary | std::ios::trunc) << bytes;
         t.damaged = bytes;
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         ASSERT_EQ(t.Aside(0).size(), 1u);
         EXPECT_NE(o.err.find("is damaged"), std::string::npos) << o.err;
         EXPECT_EQ(StoredData::Bytes(t.data / "save" / t.Aside(0)[0]), t.damaged);
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1}));
         EXPECT_EQ(t.Levels(1), std::set<int>{60});
     }},
    {"DamagedSaveKeepsItsWholeRecords",
     [](StoredData& t) {
         std::vector<Record> records;
         for (int level = 10; level < 30; ++level)
             records.emplace_back(level, std::array{true, false, false}, false);
         t.WriteSave(0, records);
         // Cut inside the star flags of the thirteenth record (13 bytes each, the last before MessageEnd).
         std::string bytes = StoredData::Bytes(t.Save(0));
         bytes.resize(bytes.size() - 1 - 13 * 8 + 4);
         std::ofstream(t.Save(0), std::ios::binary | std::ios::trunc) << bytes;
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_EQ(t.Aside(0).size(), 1u);
         EXPECT_NE(o.err.find("kept the 12 whole record(s) before the damage (stages 10 to 21)"),
                   std::string::npos)
             << o.err;
         std::set<int> levels{0, 1};
         for (int level = 10; level < 22; ++level) levels.insert(level);
         EXPECT_EQ(t.Levels(0), levels);
         EXPECT_EQ(t.Levels(1), std::set<int>{60});
         t.ExpectNoLeftovers();
     }},
    {"SaveIsALinkToAFile",
     [](StoredData& t) {
         fs::rename(t.Save(0), t.root / "synced.sav");
         fs::create_symlink(t.root / "synced.sav", t.Save(0));
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_TRUE(fs::is_symlink(t.Save(0)));
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
         for (const std::string& name : t.Names(t.root))
             EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
     }},
    {"SaveIsADanglingLink",
     [](StoredData& t) {
         fs::remove(t.Save(0));
         fs::create_symlink(t.root / "unmounted" / "ssf0.sav", t.Save(0));
     },
     [](StoredData& t, const Outcome& o) {
         LeftAlone(t, o, fs::file_type::symlink);
         EXPECT_NE(o.err.find("a link that leads nowhere"), std::string::npos) << o.err;
         EXPECT_FALSE(fs::exists(t.root / "unmounted"));
     }},
    {"SaveLinkLoop",
     [](StoredData& t) {
         fs::remove(t.Save(0));
         fs::create_symlink(t.Save(0).filename(), t.Save(0));
     },
     [](StoredData& t, const Outcome& o) { LeftAlone(t, o, fs::file_type::symlink); }},
    {"SaveIsAPipe",
     [](StoredData& t) {
         fs::remove(t.Save(0));
         ASSERT_EQ(::mkfifo(t.Save(0).c_str(), 0644), 0);
     },
     [](StoredData& t, const Outcome& o) { LeftAlone(t, o, fs::file_type::fifo); }},
    {"SaveIsADirectory",
     [](StoredData& t) {
         fs::remove(t.Save(0));
         fs::create_directory(t.Save(0));
     },
     [](StoredData& t, const Outcome& o) { LeftAlone(t, o, fs::file_type::directory); }},
    {"SaveLinksToADevice",
     [](StoredData& t) {
         fs::remove(t.Save(0));
         fs::create_symlink("/dev/zero", t.Save(0));
     },
     [](StoredData& t, const Outcome& o) { LeftAlone(t, o, fs::file_type::symlink); }},
    {"SaveWithoutPermission",
     [](StoredData& t) {
         if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
         fs::permissions(t.Save(0), fs::perms::none);
     },
     [](StoredData& t, const Outcome& o) {
         LeftAlone(t, o, fs::file_type::regular);
         fs::permissions(t.Save(0), fs::perms::owner_read);
         EXPECT_EQ(t.Levels(0), std::set<int>{7});
     }},
    {"RecordsOfAnotherFileAreDropped",
     [](StoredData& t) {
         t.WriteSave(0, {Record(7, {true, false, true}, false), Record(60, {false, false, true}, false)});
     },
     PlayedAndSaved},
    {"LinksPlantedAtTheOldFixedNamesAreNotFollowed",
     [](StoredData& t) {
         fs::create_symlink(t.root / "outside-save", t.data / "save" / "ssf0.sav.tmp");
         fs::create_symlink(t.root / "outside-probe", t.data / ".brindle-write-test");
         // And what a killed process left behind.
         std::ofstream(t.data / "save" / "ssf0.sav.tmp-999999-0") << "half a save";
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_FALSE(fs::exists(t.root / "outside-save"));
         EXPECT_FALSE(fs::exists(t.root / "outside-probe"));
         EXPECT_FALSE(fs::exists(t.data / "save" / "ssf0.sav.tmp-999999-0"));
         fs::remove(t.data / "save" / "ssf0.sav.tmp");
         fs::remove(t.data / ".brindle-write-test");
         PlayedAndSaved(t, o);
     }},
    // SQLite still reads the table of a file whose key index (its third page) is gone.
    {"DamagedPrefsKeepsThePlaceAndWhatCanBeRead",
     [](StoredData& t) {
         ASSERT_GE(fs::file_size(t.Prefs()), 3u * 4096);
         std::fstream file(t.Prefs(), std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(2 * 4096);
         file << std::string(4096, '\x7f');
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_NE(o.err.find("moved it to"), std::string::npos) << o.err;
         EXPECT_NE(o.err.find("carried 2 value(s) over"), std::string::npos) << o.err;
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), MarkerValue);
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
         t.ExpectNoLeftovers();
     }},
    // Nothing of the file can be read: the place comes back from the saves.
    {"UnreadablePrefsKeepThePlace",
     [](StoredData& t) {
         std::ofstream(t.Prefs(), std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_NE(o.err.find("rebuilt it from the save files as 61"), std::string::npos) << o.err;
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), std::nullopt);
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), 61);
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
     }},
    {"PrefsLogIsADirectory", [](StoredData& t) { fs::create_directory(t.data / "prefs.sqlite3-wal"); },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_NE(o.err.find("left as it is, its values are read"), std::string::npos) << o.err;
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), MarkerValue);
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
         EXPECT_TRUE(fs::is_directory(t.data / "prefs.sqlite3-wal"));
         for (const std::string& name : t.Names(t.data))
             EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
     }},
    {"PrefsIsALinkToAFile",
     [](StoredData& t) {
         fs::rename(t.Prefs(), t.root / "dotfiles.sqlite3");
         fs::create_symlink(t.root / "dotfiles.sqlite3", t.Prefs());
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_TRUE(fs::is_symlink(t.Prefs()));
         PlayedAndSaved(t, o);
         for (const std::string& name : t.Names(t.root)) {
             EXPECT_EQ(name.find("-wal"), std::string::npos) << name;
             EXPECT_EQ(name.find("-shm"), std::string::npos) << name;
         }
     }},
    {"PrefsFarTooBig",
     [](StoredData& t) { fs::resize_file(t.Prefs(), 400u << 20); },  // sparse: costs no disk
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_NE(o.err.find("far beyond what a preference store holds"), std::string::npos) << o.err;
         EXPECT_EQ(fs::file_size(t.Prefs()), 400u << 20);
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
         EXPECT_EQ(t.Levels(0), (std::set<int>{0, 1, 7}));
     }},
    {"FullDisk", [](StoredData&) {},
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_EQ(Count(o.err, "progress cannot be saved"), 1u) << o.err;
         EXPECT_EQ(t.Levels(0), std::set<int>{7});
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), MarkerValue);
         t.ExpectNoLeftovers();
     },
     testing::ProcessLimit{RLIMIT_FSIZE, 0}},
    // Standard streams, the directory lock, the store and a thread's worth: no room to open a save.
    {"OutOfFileDescriptors",
     [](StoredData&) {
         if (SanitizedBuild) GTEST_SKIP() << "the vptr check cannot probe memory without a descriptor";
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 0) << o.err;
         EXPECT_NE(o.err.find("Too many open files"), std::string::npos) << o.err;
         EXPECT_EQ(t.Levels(0), std::set<int>{7});
         EXPECT_EQ(t.Levels(1), std::set<int>{60});
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), MarkerKey), MarkerValue);
         for (const std::string& name : t.Names(t.data))
             EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
     },
     testing::ProcessLimit{RLIMIT_NOFILE, 6}},
    // A record left by a game that ended without letting go (killed, or its machine lost power).
    {"StaleOwnerIsTakenOver",
     [](StoredData& t) {
         platform::OwnerRecord ended = platform::CurrentOwner();
         const pid_t child = ::fork();
         if (child == 0) ::_exit(0);
         ::waitpid(child, nullptr, 0);
         ended.pid = static_cast<std::int32_t>(child);
         std::ofstream(t.data / platform::OwnerRecord::FileName) << platform::FormatOwnerRecord(ended);
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_NE(o.err.find("took the data directory"), std::string::npos) << o.err;
         EXPECT_NE(o.err.find("has ended"), std::string::npos) << o.err;
         EXPECT_FALSE(fs::exists(t.data / platform::OwnerRecord::FileName));
         PlayedAndSaved(t, o);
     }},
    // A game on another machine of a network home, its heartbeat fresh: the lock here knows nothing.
    {"LiveOwnerOnAnotherHost",
     [](StoredData& t) {
         platform::OwnerRecord remote = platform::CurrentOwner();
         remote.host = "another-machine";
         std::ofstream(t.data / platform::OwnerRecord::FileName) << platform::FormatOwnerRecord(remote);
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 3);
         EXPECT_EQ(Count(o.err, "\n"), 1u) << o.err;
         EXPECT_NE(o.err.find("on another-machine holds it"), std::string::npos) << o.err;
         EXPECT_EQ(t.Levels(0), std::set<int>{7});
         EXPECT_TRUE(fs::exists(t.data / platform::OwnerRecord::FileName));
     }},
    {"SecondInstance",
     [](StoredData& t) {
         t.held = platform::ClaimDataDirectory(t.data, 0ms);
         ASSERT_TRUE(t.held->Ok());
     },
     [](StoredData& t, const Outcome& o) {
         EXPECT_EQ(o.exitCode, 3);
         EXPECT_EQ(Count(o.err, "\n"), 1u) << o.err;
         EXPECT_NE(o.err.find("already running with the data directory"), std::string::npos) << o.err;
         EXPECT_EQ(t.Levels(0), std::set<int>{7});
         EXPECT_EQ(StoredData::StoredInt(t.Prefs(), "next_level"), NextLevel);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoredData, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

// Paths come from outside (a folder's name can hold any byte): every log line and message that names
// one shows it escaped, so no escape sequence in a name reaches the terminal.
TEST(StoredDataText, PathsInTheLogAreEscaped) {
    test_support::TempDirectory temp{"escaped"};
    const fs::path data = temp.Path() / "da\x1b[31mta";
    const fs::path save = data / "save" / "ssf0.sav";
    fs::create_directories(save.parent_path());
    std::ofstream(save) << "not a save";                  // moved aside, with a log line naming it
    fs::create_directory(data / "leaderboards.sqlite3");  // refused, named in the log
    ASSERT_EQ(::mkfifo((data / "prefs.sqlite3-wal").c_str(), 0644), 0);
    const Outcome played =
        RunGame({"--headless", "--autoplay", "--until-stage", "1", "--data-dir", data.string()});
    EXPECT_EQ(played.exitCode, 0) << played.err;
    const Outcome sound =
        RunGame({"--headless", "--autoplay", "--until-stage", "1", "--data-dir", data.string(), "--sound-log",
                 (temp.Path() /
                  "no\x1b]0;title\x07"
                  "folder" /
                  "s.jsonl")
                     .string()});
    EXPECT_EQ(sound.exitCode, 1) << sound.err;
    for (const Outcome* o : {&played, &sound}) {
        EXPECT_EQ(o->err.find('\x1b'), std::string::npos) << o->err;
        EXPECT_EQ(o->err.find('\x07'), std::string::npos) << o->err;
    }
    EXPECT_NE(played.err.find("da\\x1b[31mta/save/ssf0.sav is damaged"), std::string::npos) << played.err;
    EXPECT_NE(sound.err.find("no\\x1b]0;title\\x07folder"), std::string::npos) << sound.err;
}

// A window start refused because another game holds the folder exits 3 with its line at once where
// no error box can be seen (under CI, or with no display), instead of waiting for a click.
TEST(StoredDataWindow, ARefusedWindowStartWaitsForNoBoxWhereNobodyCanSeeIt) {
    test_support::TempDirectory temp{"window-refused"};
    const fs::path data = temp.Path() / "data";
    const platform::DataDirectoryClaim held = platform::ClaimDataDirectory(data, 0ms);
    ASSERT_TRUE(held.Ok());
    const std::vector<std::string> envs[] = {
        {"CI=1", "DISPLAY=:9999"},
        {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "CI"},
    };
    for (const std::vector<std::string>& env : envs) {
        SCOPED_TRACE(env.front());
        std::vector<std::string> args = env;
        args.insert(args.end(), {BRINDLE_GAME_BIN, "--data-dir", data.string()});
        const Outcome o = RunGame(args, std::nullopt, "/usr/bin/env", 60);
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 3) << o.err;
        EXPECT_EQ(Count(o.err, "\n"), 1u) << o.err;
        EXPECT_NE(o.err.find("already running with the data directory"), std::string::npos) << o.err;
    }
}

// A headless run stopped from outside (as a CI job or a service manager stops it) closes the stores as
// a normal exit does: the preference store's log is folded back, and the exit code says which signal.
TEST(StoredDataSignals, ASigtermEndsAHeadlessRunWithTheStoresClosed) {
    test_support::TempDirectory temp{"sigterm"};
    const fs::path data = temp.Path() / "data";
    const fs::path script = temp.Path() / "long.script";
    {
        std::ofstream out(script);
        out << "press PlayButton\n";  // a run: settings change, so the store is in its log
        for (int i = 0; i < 2000; ++i) out << "wait-seconds 3600\n";
    }
    const Outcome o = RunGame({"--preserve-status", "-s", "TERM", "3", BRINDLE_GAME_BIN, "--headless",
                               "--script", script.string(), "--data-dir", data.string()},
                              std::nullopt, "/usr/bin/timeout", 120);
    EXPECT_EQ(o.exitCode, 128 + SIGTERM) << o.err;
    EXPECT_NE(o.err.find("stopped by signal 15; progress and settings are saved"), std::string::npos)
        << o.err;
    ASSERT_TRUE(fs::exists(data / prefs::PreferenceStore::FileName));
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-shm"));
    prefs::PreferenceStore store;
    std::string why;
    EXPECT_EQ(store.Inspect(data, why), prefs::PreferenceStore::Inspection::Read) << why;
    EXPECT_TRUE(store.HasKey("first_version"));
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const fs::path candidate = fs::path(folders.substr(at, end - at)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        at = end + 1;
    }
    return {};
}

// A second mount of the data folder (a FUSE view, as a network home can be): a flock taken through one
// mount does not hold the other back, so only the owner record in the folder keeps a second game out.
class SecondMount : public StoredData {
public:
    void SetUp() override {
        StoredData::SetUp();
        view = root / "view";
        fs::create_directories(view);
        const std::string bindfs = FindProgram("bindfs");
        ASSERT_FALSE(bindfs.empty())
            << "bindfs is not installed (scripts/deps.txt lists it; scripts/setup.sh "
               "installs it)";
        const Outcome mount =
            RunGame({"--no-allow-other", data.string(), view.string()}, std::nullopt, bindfs.c_str());
        if (mount.exitCode != 0) GTEST_SKIP() << "FUSE cannot mount a view here: " << mount.err;
        mounted = true;
    }
    void TearDown() override {
        held.reset();
        if (mounted) {
            const std::string fusermount = FindProgram("fusermount");
            const Outcome unmount = RunGame({"-u", view.string()}, std::nullopt, fusermount.c_str());
            EXPECT_EQ(unmount.exitCode, 0) << unmount.err;
        }
        StoredData::TearDown();
    }

    fs::path view;
    bool mounted = false;
};

TEST_F(SecondMount, AGameThroughEitherMountIsRefusedWhileTheOtherRuns) {
    const std::vector<std::string> play = {"--headless",    "--autoplay", "--stage",   "0",
                                           "--until-stage", "2",          "--data-dir"};
    for (const auto& [first, second] : {std::pair{data, view}, std::pair{view, data}}) {
        SCOPED_TRACE(first.string());
        held = platform::ClaimDataDirectory(first, 0ms);
        ASSERT_TRUE(held->Ok()) << held->message;
        std::vector<std::string> args = play;
        args.push_back(second.string());
        const Outcome refused = RunGame(args);
        EXPECT_EQ(refused.exitCode, 3) << refused.err;
        EXPECT_NE(refused.err.find("already running with the data directory"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("process " + std::to_string(::getpid())), std::string::npos)
            << refused.err;
        EXPECT_EQ(Levels(0), std::set<int>{7});
        held.reset();
    }

    // Two games: one plays on the folder (until it is stopped), the other starts through the view.
    const fs::path script = root / "long.script";
    {
        std::ofstream out(script);
        for (int i = 0; i < 2000; ++i) out << "wait-seconds 3600\n";
    }
    Outcome first;
    std::thread running([&] {
        first = RunGame({"--preserve-status", "-s", "TERM", "4", BRINDLE_GAME_BIN, "--headless", "--script",
                         script.string(), "--data-dir", data.string()},
                        std::nullopt, "/usr/bin/timeout", 60);
    });
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!fs::exists(data / platform::OwnerRecord::FileName) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    std::vector<std::string> second = play;
    second.push_back(view.string());
    const Outcome refused = RunGame(second);
    running.join();
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    EXPECT_NE(refused.err.find("holds it"), std::string::npos) << refused.err;
    EXPECT_EQ(first.exitCode, 128 + SIGTERM) << first.err;
    EXPECT_EQ(Levels(0), std::set<int>{7});

    // Once the first lets go, the game plays through the view and its saves land in the folder.
    std::vector<std::string> args = play;
    args.push_back(view.string());
    const Outcome played = RunGame(args);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(Levels(0), (std::set<int>{0, 1, 7}));
    EXPECT_FALSE(fs::exists(data / platform::OwnerRecord::FileName));
}

// A pipe where the analytics events go would hold a writer in open() until someone reads it, and the
// exit with it (the folder's lock too, so every later start would be refused). The game refuses it
// with one line, leaves it as it is, and exits at once, twice in a row.
TEST(StoredDataAnalytics, APipeForTheEventsFileHoldsNeitherTheExitNorTheFolder) {
    test_support::TempDirectory temp{"events-pipe"};
    const fs::path data = temp.Path() / "data";
    const fs::path pipe = data / "analytics" / "events.jsonl";
    fs::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The menus, then a run: the first events go out while the game plays.
    const fs::path script = temp.Path() / "play.script";
    std::ofstream(script) << "wait-seconds 1\npress PlayButton\nwait-seconds 2\nexpect state Playing\n";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const Outcome o = RunGame({"--headless", "--script", script.string(), "--data-dir", data.string()},
                                  std::nullopt, BRINDLE_GAME_BIN, 60);
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(Count(o.err, "is a pipe, not a regular file"), 1u) << o.err;
    }
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace brindle
