// The leaderboards file under hostile conditions: damage is moved aside (every damaged copy kept) and
// the scores start anew; what cannot be opened is left exactly as it is and no score is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "services/platform/local_leaderboards.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

class LeaderboardsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink writes into this fixture, so TearDown has to remove it before the fixture goes.
        core::SetLogSink([this](core::LogLevel level, std::string_view line) {
            if (level == core::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override { core::SetLogSink({}); }

    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches at the start only, so this is a prefix test. It takes
            // in copies with a numbered ending as well.
            if (name.rfind(std::string(LocalLeaderboards::FileName) + ".damaged", 0) == 0)
                names.push_back(name);
        }
        return names;
    }

    // Opening creates a missing file, so this yields a sound SQLite database whose contents are
    // whatever the statement makes.
    static void Sql(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    test_support::TempDirectory folder{"leaderboards"};
    const fs::path file = folder / LocalLeaderboards::FileName;
    std::vector<std::string> errors;
};

TEST_F(LeaderboardsFile, DamageIsMovedAsideAndEveryDamagedCopyIsKept) {
    const std::vector<std::function<void()>> damages = {
        [&] { std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a'); },
        [&] { Sql(file, "CREATE TABLE scores(player TEXT)"); },  // a table that is not ours
        [&] {
            // A real file of ours, its first page cut short.
            { LocalLeaderboards boards(file); }
            // An SQLite header is 100 bytes long, so it survives whole while the rest of the first
            // page is gone: the file still looks like a database until more of it is read.
            fs::resize_file(file, 100);
        },
    };
    for (std::size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE("damage " + std::to_string(i));
        // Takes away the fresh board of the previous round but not the copies moved aside, which
        // is why the count expected below grows from 1 to 3.
        fs::remove(file);
        damages[i]();
        errors.clear();
        LocalLeaderboards boards(file);
        EXPECT_TRUE(boards.IsUsable());
        EXPECT_TRUE(boards.Report("stage", 3, "2025-01-10T00:00:00"));
        // Counted after the report, so opening and reporting together cost one line.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(".damaged-"), std::string::npos) << errors[0];
        // Within one second the stamps are equal: the copies get -2, -3 rather than replace each other.
        EXPECT_EQ(Aside().size(), i + 1);
    }
}

TEST_F(LeaderboardsFile, WhatCannotBeOpenedIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void()> make;
        // What the path must still be afterwards, the link itself for the link cases. The one
        // regular file also marks the case that depends on permissions.
        fs::file_type type;
        const char* says;
    };
    const fs::path elsewhere = folder / "elsewhere";
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(file); }, fs::file_type::directory, "it is a directory"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo, "it is a pipe"},
        {"link to nothing", [&] { fs::create_symlink(elsewhere, file); }, fs::file_type::symlink,
         "a link that leads nowhere"},
        {"link to a device", [&] { fs::create_symlink("/dev/null", file); }, fs::file_type::symlink,
         "a link to a device"},
        {"no permission",  // (root opens any file: not a case there)
         [&] {
             { LocalLeaderboards boards(file); }
             fs::permissions(file, fs::perms::none);
         },
         fs::file_type::regular, "unable to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == fs::file_type::regular && ::geteuid() == 0) continue;
        // Removes a link itself and not what it points to, which matters for the link to
        // /dev/null.
        fs::remove_all(file);
        c.make();
        errors.clear();
        {
            LocalLeaderboards boards(file);
            EXPECT_FALSE(boards.IsUsable());
            EXPECT_FALSE(boards.Report("stage", 3, "2025-01-10T00:00:00"));
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot open"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // symlink_status looks at the link and not its target, so a link replaced by a new file
        // would be noticed.
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        EXPECT_TRUE(Aside().empty());
        // SQLite creates a missing file when it opens one, so an open through the dangling link
        // would have left this file behind.
        EXPECT_FALSE(fs::exists(elsewhere));
        std::error_code ignored;
        // Gives the unreadable file its owner's rights back. nofollow keeps the change off the
        // device behind a link, and a platform that cannot do this for links reports into the
        // ignored error.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                        ignored);
    }
}

// A link to a regular file (a dotfile manager's) is used where it points, and stays a link.
TEST_F(LeaderboardsFile, ALinkToAFileIsWrittenWhereItPoints) {
    // Opened once first, so the link leads to a real leaderboards file and not to nothing, which
    // would be refused.
    const fs::path target = folder / "dotfiles-leaderboards.sqlite3";
    { LocalLeaderboards boards(target); }
    fs::create_symlink(target, file);
    {
        LocalLeaderboards boards(file);
        ASSERT_TRUE(boards.IsUsable());
        EXPECT_TRUE(boards.Report("stage", 42, "2025-01-10T00:00:00"));
    }
    EXPECT_TRUE(fs::is_symlink(file));
    // Read through the target's own path after the first board is closed, so the score must have
    // reached that file.
    EXPECT_EQ(LocalLeaderboards(target).Best("stage"), 42);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace brindle
