/*
 * Checks what a PreferenceStore keeps from one opening to the next, and what it does when its
 * SQLite file is damaged, cannot be opened or cannot be written. The usual course is to set values
 * in an inner scope, let that store close, perhaps harm the file, and open a second store on the
 * same folder to see what comes back. The fixture gathers the log lines, which show whether the
 * store complained, and finds files set aside as corrupt. The last two tests turn to the process's
 * own Store().
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/temp_directory.h"

namespace brindle::prefs {
namespace {

namespace fs = std::filesystem;

// The members are public because the lambdas in the case tables reach them through a
// PreferenceStoreTest reference, which protected access would not allow even from a derived test
// class.
class PreferenceStoreTest : public ::testing::Test {
public:
    void SetUp() override {
        // Info lines are left out, so an empty _logs means that the store had nothing to complain
        // about.
        core::SetLogSink([this](core::LogLevel level, std::string_view line) {
            if (level != core::LogLevel::Info) _logs.emplace_back(line);
        });
    }
    // The sink holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override { core::SetLogSink({}); }

    // The fixture does not create this folder. Opening a store does, and a test that plants a file
    // first has to create it itself.
    fs::path Dir() const { return _temp.Directory() / "store"; }
    fs::path File() const { return Dir() / PreferenceStore::FileName; }

    // Names ending in -wal are left out, so a database set aside together with its log counts
    // once. Dir() must exist, because directory_iterator throws on a missing folder.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Dir())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal"))
                found.push_back(entry.path());
        }
        return found;
    }

    // Searches the lines gathered since _logs was last cleared, which is why the table tests clear
    // it before the opening they judge.
    bool Logged(std::string_view text) const {
        for (const auto& line : _logs) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Writes rows straight into a store file, the way a damaged or hand-edited file could hold them.
    void WriteRaw(const std::vector<std::string>& statements) {
        fs::create_directories(Dir());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        for (const auto& sql : statements) {
            char* error = nullptr;
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
                << sql << ": " << error;
        }
        sqlite3_close(db);
    }

    // Also decides where the process's own Store() keeps its file during these tests.
    testing::TempStore _temp;
    std::vector<std::string> _logs;
};

// Each value is checked twice: in the store that set it, and in a second one that had to read it
// from disk. A failure thus points either to memory or to the file.
TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    // The length is given because a plain C string would end at the NUL; these are three bytes.
    const std::string withNul("a\0b", 3);
    // Exactly at the limit, which is still accepted; OversizedKeysAndValuesAreRefused goes one
    // byte beyond.
    const std::string largest(PreferenceStore::MaxStringBytes, 'x');
    struct Case {
        // Must be the key that set and check use, since HasKey asks for it after the reopen.
        std::string key;
        std::function<void(PreferenceStore&)> set;
        std::function<void(const PreferenceStore&)> check;
    };
    // The smallest positive float, which would read back as 0 if it lost precision or were flushed
    // on the way.
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Where a lost value could pass for the right one, the check gives a default that differs:
    // zero is read with 9, the empty string with "default". The sign bit is tested because -0.0
    // equals 0.0, and isnan is used because a NaN equals nothing, itself included.
    const std::vector<Case> cases = {
        {"int min", [](auto& s) { s.SetInt("int min", std::numeric_limits<int>::min()); },
         [](const auto& s) { EXPECT_EQ(s.GetInt("int min", 5), std::numeric_limits<int>::min()); }},
        {"int max", [](auto& s) { s.SetInt("int max", std::numeric_limits<int>::max()); },
         [](const auto& s) { EXPECT_EQ(s.GetInt("int max"), std::numeric_limits<int>::max()); }},
        {"zero", [](auto& s) { s.SetInt("zero", 0); },
         [](const auto& s) { EXPECT_EQ(s.GetInt("zero", 9), 0); }},
        {"float", [](auto& s) { s.SetFloat("float", 0.1f); },
         [](const auto& s) { EXPECT_EQ(s.GetFloat("float"), 0.1f); }},
        {"denormal", [=](auto& s) { s.SetFloat("denormal", denormal); },
         [=](const auto& s) { EXPECT_EQ(s.GetFloat("denormal"), denormal); }},
        {"negative zero", [](auto& s) { s.SetFloat("negative zero", -0.0f); },
         [](const auto& s) { EXPECT_TRUE(std::signbit(s.GetFloat("negative zero", 1.0f))); }},
        {"infinity", [](auto& s) { s.SetFloat("infinity", -std::numeric_limits<float>::infinity()); },
         [](const auto& s) { EXPECT_EQ(s.GetFloat("infinity"), -std::numeric_limits<float>::infinity()); }},
        {"nan", [](auto& s) { s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()); },
         [](const auto& s) { EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.0f))); }},
        {"empty string", [](auto& s) { s.SetString("empty string", ""); },
         [](const auto& s) { EXPECT_EQ(s.GetString("empty string", "default"), ""); }},
        {"utf-8", [](auto& s) { s.SetString("utf-8", "h\xc3\xa9llo \xe2\x9c\x93"); },
         [](const auto& s) { EXPECT_EQ(s.GetString("utf-8"), "h\xc3\xa9llo \xe2\x9c\x93"); }},
        {"nul inside", [&](auto& s) { s.SetString("nul inside", withNul); },
         [&](const auto& s) { EXPECT_EQ(s.GetString("nul inside"), withNul); }},
        {"largest string", [&](auto& s) { s.SetString("largest string", largest); },
         [&](const auto& s) { EXPECT_EQ(s.GetString("largest string"), largest); }},
    };

    {
        // The inner scope ends this store before the second one opens the same file.
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        for (const auto& c : cases) {
            c.set(store);
            SCOPED_TRACE("before reopen: " + c.key);
            c.check(store);
        }
    }
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    for (const auto& c : cases) {
        SCOPED_TRACE("after reopen: " + c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        c.check(store);
    }
    // The message is built only if the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(_logs.empty()) << _logs.front();
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefault) {
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TEST_F(PreferenceStoreTest, ATypeMismatchReadsAsTheDefaultAndASetReplacesTheType) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        // The text looks like a number but is not converted: GetInt gives its default 7 although
        // HasKey finds the key.
        store.SetString("k", "12");
        EXPECT_TRUE(store.HasKey("k"));
        EXPECT_EQ(store.GetInt("k", 7), 7);
        EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
        store.SetInt("k", 3);
        EXPECT_EQ(store.GetString("k", "none"), "none");
        // 3.0 would fit an int, yet it is not converted either.
        store.SetFloat("f", 3.0f);
        EXPECT_EQ(store.GetInt("f", -1), -1);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    // The type of the last Set is what reached the file; nothing is left of the string "12".
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetFloat("f"), 3.0f);
}

TEST_F(PreferenceStoreTest, DeletesPersist) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.DeleteKey("a");
        // Deleting a key that is not there must leave the others as they are.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        // Set after DeleteAll in the same session, so the file must take the two in that order:
        // the other way round, c would be missing after the reopen.
        store.SetInt("c", 3);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, KeysAreStoredVerbatim) {
    // These keys would change their meaning in SQL pasted together from text, as a pattern, as a
    // parameter name or as a C string. The key with a NUL inside must not shrink to "nul", and the
    // two spellings of next_level must stay apart.
    const std::vector<std::string> keys = {
        "it's",       "\"quoted\"", "'); DROP TABLE prefs; --", "k' OR '1'='1", "%",
        "_",          "?1",         std::string("nul\0key", 7), "nul",          "",
        "Next_Level", "next_level",
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        // The index makes the values differ, so two keys that fell together are noticed: if case
        // were ignored, "Next_Level" would read back the value ending in #11 instead of #10.
        for (std::size_t i = 0; i < keys.size(); ++i)
            store.SetString(keys[i], keys[i] + "#" + std::to_string(i));
    }
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetString(keys[i]), keys[i] + "#" + std::to_string(i));
    }
    // The stored key begins with k and a quote. Finding a plain "k" would mean that the quote had
    // ended it.
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(MovedAside().empty());
}

// A store of many keys, each with a value of its own, so what is carried over can be checked key by key.
constexpr int ManyKeys = 2000;
// Depends on the number alone, so a carried value can be checked without the store that wrote it.
// With 200 filler bytes each, the 2000 values come to some 400 kB and spread over many pages.
std::string ValueOf(int i) {
    return std::to_string(i) + std::string(200, 'v');
}

// The store closes on return, which folds its log, so the rows are in the main file by the time a
// test damages it.
void FillMany(const fs::path& dir) {
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(dir));
    for (int i = 0; i < ManyKeys; ++i) store.SetString("key " + std::to_string(i), ValueOf(i));
}

TEST_F(PreferenceStoreTest, ABadFileIsMovedAsideAndWhatCanBeReadOfItIsCarriedOver) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStoreTest&)> damage;
        int leastCarried;  // of ManyKeys
        // A range, since the number of rows lost depends on what the damaged pages held. An upper
        // bound of ManyKeys - 1 makes sure that the damage really cost something.
        int mostCarried;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](PreferenceStoreTest& t) {
             std::ofstream(t.File(), std::ios::binary) << std::string(5000, '\x5a') << "not a database";
         },
         0, 0},
        {"truncated database",
         [](PreferenceStoreTest& t) {
             FillMany(t.Dir());
             const auto size = fs::file_size(t.File());
             // Makes sure the rows are in the file, so that the cut below has something to
             // destroy.
             ASSERT_GT(size, 16384u);
             // The file is a whole number of pages long, so half of it plus 100 bytes ends inside
             // a page. At least a third of the rows still has to come back.
             fs::resize_file(t.File(), size / 2 + 100);
         },
         ManyKeys / 3, ManyKeys - 1},
        // A leaf page of the table near its start: the scans from both ends and the index reach the rest.
        {"a page overwritten",
         [](PreferenceStoreTest& t) {
             FillMany(t.Dir());
             // Opened for reading as well, because a stream opened for writing alone would empty
             // the file first.
             std::fstream file(t.File(), std::ios::binary | std::ios::in | std::ios::out);
             // Pages count from 1, so this is the start of the fourth: 3 * 4096 = 12288.
             file.seekp(3 * 4096);
             file << std::string(4096, '\x7f');
         },
         ManyKeys - 40, ManyKeys - 1},
        {"a table that is not ours",
         [](PreferenceStoreTest& t) { t.WriteRaw({"CREATE TABLE prefs (name TEXT, data BLOB)"}); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh folder the file set aside by the previous case would be counted again
        // below.
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        c.damage(*this);
        // A failed ASSERT ends only the lambda or helper it stands in, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        _logs.clear();

        int carried = 0;
        {
            PreferenceStore store;
            // Damage does not make opening fail: the bad file goes aside, a fresh one takes its
            // place, and the store stays persistent.
            EXPECT_TRUE(store.TryOpen(Dir()));
            EXPECT_TRUE(store.IsPersistent());
            for (const std::string& key : store.Keys()) {
                ASSERT_TRUE(key.starts_with("key ")) << key;
                // The number in the key gives the value expected: "key 17" must hold ValueOf(17).
                // A key joined to another row's value, or a value cut short, fails here.
                EXPECT_EQ(store.GetString(key), ValueOf(std::stoi(key.substr(4)))) << key;
                ++carried;
            }
            store.SetInt("after", 1);
        }
        EXPECT_GE(carried, c.leastCarried);
        EXPECT_LE(carried, c.mostCarried);
        ASSERT_EQ(MovedAside().size(), 1u);
        EXPECT_TRUE(Logged(File().string())) << c.name;
        EXPECT_TRUE(Logged("moved it to " + MovedAside().front().string())) << c.name;
        if (carried > 0) {
            EXPECT_TRUE(Logged("carried " + std::to_string(carried) + " value(s) over"));
        }

        // What was carried over is in the fresh file, which is sound.
        PreferenceStore store;
        EXPECT_TRUE(store.TryOpen(Dir()));
        EXPECT_EQ(store.GetInt("after"), 1);
        // The extra one is "after". Opening again must set nothing further aside, so the count of
        // moved files stays at one.
        EXPECT_EQ(static_cast<int>(store.Keys().size()), carried + 1);
        EXPECT_EQ(MovedAside().size(), 1u);
    }
}

// An open error is not damage: the file stays where it is, byte for byte, and the store runs in memory
// on the values that could be read.
TEST_F(PreferenceStoreTest, WhatCannotBeOpenedIsLeftAloneAndReadWhereItCanBe) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStoreTest&)> damage;
        // Whether the value saved before the damage can still be read, although the file is not
        // written to.
        bool valuesRead;
        const char* says;
        bool opens = false;  // the file itself is fine and opens; only writing may fail later
    };
    // Lies beside the store's folder, so it has to be cleared separately for each case.
    const fs::path outside = _temp.Directory() / "outside";
    // A bad -wal leaves the database itself whole, so the saved 5 is still read. In the other
    // cases the path leads to no regular file, or to one refused for its size, and GetInt gives 0.
    const std::vector<Case> cases = {
        {"its -wal is a directory",
         [](PreferenceStoreTest& t) { fs::create_directory(t.File().string() + "-wal"); }, true,
         "unable to open database file"},
        {"its -wal is a link",
         [&outside](PreferenceStoreTest& t) {
             fs::create_symlink(outside / "missing", t.File().string() + "-wal");
         },
         true, "unable to open database file", true},
        {"a directory in its place",
         [](PreferenceStoreTest& t) {
             fs::remove(t.File());
             fs::create_directories(t.File() / "inside");
         },
         false, "it is a directory"},
        {"a pipe in its place",
         [](PreferenceStoreTest& t) {
             fs::remove(t.File());
             // Opening a pipe for reading can block until a writer comes, so a store that opened
             // it that way would hang the test.
             ASSERT_EQ(::mkfifo(t.File().c_str(), 0644), 0);
         },
         false, "it is a pipe"},
        {"a link to a directory",
         [&outside](PreferenceStoreTest& t) {
             fs::remove(t.File());
             fs::create_directories(outside);
             fs::create_symlink(outside, t.File());
         },
         false, "it is a link to a directory"},
        {"a link to nothing",
         [&outside](PreferenceStoreTest& t) {
             fs::remove(t.File());
             fs::create_symlink(outside / "missing", t.File());
         },
         false, "a link that leads nowhere usable"},
        {"far too big",
         [](PreferenceStoreTest& t) { fs::resize_file(t.File(), PreferenceStore::MaxFileBytes + 1); }, false,
         "far beyond what a preference store holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dir());
        fs::remove_all(outside);
        {
            PreferenceStore store;
            ASSERT_TRUE(store.TryOpen(Dir()));
            store.SetInt("kept", 5);
        }
        c.damage(*this);
        if (HasFatalFailure()) return;
        // symlink_status does not follow links, so a link is compared as a link and not as what it
        // leads to.
        const auto before = fs::symlink_status(File()).type();
        _logs.clear();

        PreferenceStore store;
        EXPECT_EQ(store.TryOpen(Dir()), c.opens);
        EXPECT_EQ(store.GetInt("kept"), c.valuesRead ? 5 : 0);
        // Works in memory in each case, also with the linked -wal, where opening succeeds and
        // trouble comes only with writing.
        store.SetInt("later", 6);
        EXPECT_EQ(store.GetInt("later"), 6);
        store.Close();
        EXPECT_EQ(fs::symlink_status(File()).type(), before);
        EXPECT_TRUE(MovedAside().empty());
        // SQLite creates files that are missing, so writing through the dangling link would have
        // made its target.
        EXPECT_FALSE(fs::exists(outside / "missing"));
        EXPECT_TRUE(Logged(c.says));
        EXPECT_TRUE(Logged("kept in memory"));
    }
}

TEST_F(PreferenceStoreTest, ALinkToARegularFileIsUsed) {
    // The name has to be the store's own file name: maker and direct open the folder and look for
    // the file under that name, while the first store gets there by the link.
    const fs::path target = _temp.Directory() / "dotfiles" / "prefs.sqlite3";
    fs::create_directories(target.parent_path());
    fs::create_directories(Dir());
    fs::create_symlink(target, File());
    {
        PreferenceStore store;
        // A link to nothing is refused; once the file it names exists, it is used.
        EXPECT_FALSE(store.TryOpen(Dir()));
        PreferenceStore maker;
        ASSERT_TRUE(maker.TryOpen(target.parent_path()));
        maker.SetInt("k", 3);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    EXPECT_EQ(store.GetInt("k"), 3);
    store.SetInt("k", 4);
    store.Close();
    // The link is still there, so the store wrote through it and did not put a file in its place.
    // Reading 4 from the target's own folder below confirms where the value went.
    EXPECT_TRUE(fs::is_symlink(File()));
    PreferenceStore direct;
    ASSERT_TRUE(direct.TryOpen(target.parent_path()));
    EXPECT_EQ(direct.GetInt("k"), 4);
}

// The store's files as they rest: names, sizes and modification times.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        // The nanoseconds are included so that a rewrite within the same second is noticed.
        lines.push_back(entry.path().filename().string() + " " + std::to_string(info.st_size) + " " +
                        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    }
    // A directory is listed in no fixed order, and the tests compare whole listings.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(PreferenceStoreTest, ClosingLeavesOnlyTheFileAndAnUnchangedSessionWritesNothing) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        store.SetInt("a", 1);
        store.SetString("b", "two");
        // While the store is open its writes sit in this log. Close folds them into the main file
        // and removes the log, which is why one entry is left below.
        EXPECT_TRUE(fs::exists(File().string() + "-wal"));
        store.Close();
    }
    const std::vector<std::string> rested = Listing(Dir());
    ASSERT_EQ(rested.size(), 1u) << rested.back();
    EXPECT_EQ(rested[0].rfind("prefs.sqlite3 ", 0), 0u) << rested[0];

    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        EXPECT_EQ(store.GetInt("a"), 1);
        store.SetInt("a", 1);  // the same value: no write
        store.Save();
        store.Close();
    }
    // Same size and same modification time: neither reading, nor setting an equal value, nor Save
    // touched the file.
    EXPECT_EQ(Listing(Dir()), rested);
    EXPECT_TRUE(_logs.empty());
}

// A disk that fills up before the exit: the log cannot be folded into the file, so it stays, a line
// says so, and the next start reads every value back from it.
TEST_F(PreferenceStoreTest, ALogThatCannotBeFoldedAtCloseStaysAndIsReadBack) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        store.SetInt("first", 1);
    }
    // The size at rest with a single value, which becomes the limit below.
    const auto fileBytes = static_cast<rlim_t>(fs::file_size(File()));
    {
        PreferenceStore store;
        ASSERT_TRUE(store.TryOpen(Dir()));
        // About 60 kB of values, which the main file can take in only by growing.
        for (int i = 0; i < 300; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'v'));
        // From here no file may grow past the store's size: folding the log in would have to.
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        // A write past the limit raises SIGXFSZ, which ends a process by default. With the signal
        // ignored the write fails with an error instead, and the store gets to handle it.
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before;
        // Only the soft limit is lowered. A lowered hard limit could not be raised again without
        // privileges.
        full.rlim_cur = fileBytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        // Closed by hand because the folding has to fail under the limit. Limit and signal
        // handling apply to the whole process, so both are put back right after.
        store.Close();
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_TRUE(fs::exists(File().string() + "-wal"));
    EXPECT_TRUE(Logged("stays beside it and is read back at the next start"));

    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    EXPECT_EQ(store.GetInt("first"), 1);
    // The last key written, so the log was read to its end.
    EXPECT_EQ(store.GetString("key 299"), std::string(200, 'v'));
    store.Close();
    // With the limit gone this close can fold the log, and neither of SQLite's side files remains.
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
    EXPECT_FALSE(fs::exists(File().string() + "-shm"));
}

TEST_F(PreferenceStoreTest, TheLogLineCarriesTheSqliteError) {
    fs::create_directories(Dir());
    // Enough bytes for a page but without SQLite's header, so the refusal comes from SQLite and
    // its own wording has to reach the log.
    std::ofstream(File(), std::ios::binary) << std::string(4096, '\x01');
    PreferenceStore store;
    EXPECT_TRUE(store.TryOpen(Dir()));
    EXPECT_TRUE(Logged("file is not a database"));
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    fs::create_directories(Dir());
    // Opening the stream creates the file, and nothing is written to it. SQLite takes a file of 0
    // bytes for a new database.
    std::ofstream(File(), std::ios::binary).flush();
    PreferenceStore store;
    EXPECT_TRUE(store.TryOpen(Dir()));
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(_logs.empty());
}

TEST_F(PreferenceStoreTest, HostileRowsAreSkippedOneByOne) {
    // The tags are 0 for int, 1 for float and 2 for string. The value column has no type, so
    // SQLite keeps what it is given and 'five' stays text under an int tag. 4294967296 is 2 to the
    // power of 32 and too wide for an int.
    WriteRaw({
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
        "INSERT INTO prefs VALUES ('good', 0, 5)",
        "INSERT INTO prefs VALUES ('int tag on text', 0, 'five')",
        "INSERT INTO prefs VALUES ('int too wide', 0, 4294967296)",
        "INSERT INTO prefs VALUES ('float tag on text', 1, 'x')",
        "INSERT INTO prefs VALUES ('string tag on int', 2, 7)",
        "INSERT INTO prefs VALUES ('unknown tag', 9, 1)",
        "INSERT INTO prefs VALUES ('text tag', 'zero', 1)",
        "INSERT INTO prefs VALUES (x'6b6579', 0, 1)",
        "INSERT INTO prefs VALUES ('blob string', 2, x'00ff')",
        // Read and dropped, and refused by SQLite before we ever hold it, respectively.
        "INSERT INTO prefs VALUES ('long', 2, CAST(zeroblob(2000000) AS TEXT))",
        "INSERT INTO prefs VALUES ('huge', 2, CAST(zeroblob(6000000) AS TEXT))",
        "INSERT INTO prefs VALUES ('good too', 2, 'fine')",
    });
    PreferenceStore store;
    // Bad rows are not damage to the file: the store opens on it, and it is not moved aside.
    ASSERT_TRUE(store.TryOpen(Dir()));
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetString("good too"), "fine");
    for (const char* key : {"int tag on text", "int too wide", "float tag on text", "string tag on int",
                            "unknown tag", "text tag", "key", "blob string", "long", "huge"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(Logged("skipped key 'int tag on text'"));
    EXPECT_TRUE(Logged("value too big"));

    // The skipped rows do not block writing those keys again.
    store.SetInt("huge", 1);
    PreferenceStore reopened;
    // Closed before the other store opens, so the 1 must come from the file, where it has replaced
    // the oversized row.
    store.Close();
    ASSERT_TRUE(reopened.TryOpen(Dir()));
    EXPECT_EQ(reopened.GetInt("huge"), 1);
}

TEST_F(PreferenceStoreTest, OversizedKeysAndValuesAreRefused) {
    PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(Dir()));
    // One byte over the limit is refused whole, not shortened: the key does not exist even in this
    // session.
    store.SetString("big", std::string(PreferenceStore::MaxStringBytes + 1, 'x'));
    EXPECT_FALSE(store.HasKey("big"));
    const std::string longKey(PreferenceStore::MaxKeyBytes + 1, 'k');
    store.SetInt(longKey, 1);
    EXPECT_FALSE(store.HasKey(longKey));
    EXPECT_TRUE(Logged("over the limit"));
}

TEST_F(PreferenceStoreTest, WithoutAFileTheStoreKeepsValuesInMemory) {
    fs::create_directories(_temp.Directory());
    // No folder can be made below a regular file, whatever rights the user has, so opening fails
    // for root too.
    std::ofstream(_temp.Directory() / "plain file") << "x";
    PreferenceStore store;
    EXPECT_FALSE(store.TryOpen(_temp.Directory() / "plain file" / "store"));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
    EXPECT_TRUE(Logged("in memory only"));
}

TEST_F(PreferenceStoreTest, TheProcessStoreFollowsTheDataDirectory) {
    // The process's store lies in the temporary folder itself, not in the "store" folder that
    // Dir() names.
    Store().SetInt("process", 8);
    EXPECT_TRUE(fs::exists(_temp.Directory() / PreferenceStore::FileName));
    _temp.Reopen();
    EXPECT_EQ(Store().GetInt("process"), 8);
}

// The process's preference store open on a test's folder is closed (its log folded) before the
// folder goes, so its next reopen elsewhere has nothing to complain about; a store elsewhere stays.
TEST(ProcessStore, ATestFolderClosesTheStoreOpenInItBeforeItGoes) {
    std::vector<std::string> warnings;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level != core::LogLevel::Info) warnings.emplace_back(line);
    });
    // Declared outside the inner scope because the store moves here after the first folder has
    // gone.
    test_support::TempDirectory elsewhere("prefs-elsewhere");
    {
        test_support::TempDirectory dir("prefs-inside");
        // Has to come before ReopenStore, which opens the store in the data directory set by then.
        platform::SetDataDirectory(dir / "data");
        ASSERT_TRUE(prefs::ReopenStore());
        prefs::Store().SetInt("k", 1);  // the store writes through its log from here on
        EXPECT_TRUE(fs::exists(dir / "data" / (std::string(prefs::PreferenceStore::FileName) + "-wal")));
    }
    // The inner folder was destroyed at the brace above, and that must have closed the store.
    // Closing drops the file, not the values in memory.
    EXPECT_TRUE(prefs::Store().IsClosed());
    EXPECT_EQ(prefs::Store().GetInt("k"), 1) << "what was read stays readable";

    platform::SetDataDirectory(elsewhere.Path());
    ASSERT_TRUE(prefs::ReopenStore());
    { test_support::TempDirectory other("prefs-other"); }
    // The folder that came and went just above did not hold the store, so its end must not close
    // it.
    EXPECT_FALSE(prefs::Store().IsClosed());
    // The trailing slash must not keep the store from being recognised as lying in this folder.
    prefs::CloseStoreIn(elsewhere.Path().string() + "/");
    EXPECT_TRUE(prefs::Store().IsClosed());
    // Cleared while warnings still exists, since the sink writes into it.
    core::SetLogSink({});
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

}  // namespace
}  // namespace brindle::prefs
