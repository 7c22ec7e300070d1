// The data directory every executable works out alike: a given --data-dir that is empty, the root or a
// system folder is refused with one line and touches nothing; a relative XDG_DATA_HOME is ignored; no
// HOME and no --data-dir is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using testing::Count;
using testing::Outcome;

struct Program {
    const char* name;
    const char* binary;
    std::vector<std::string> args;  // a command that would write, after --data-dir
};

const Program Programs[] = {
    {"brindle", BRINDLE_GAME_BIN, {"--headless", "--autoplay", "--until-stage", "1"}},
    {"brindle-prefs", BRINDLE_PREFS_BIN, {"set", "next_level", "400"}},
    {"brindle-progress", BRINDLE_PROGRESS_BIN, {"set", "7", "101", "0"}},
    {"brindle-autopilot", BRINDLE_AUTOPILOT_BIN, {"--from", "0", "--to", "0"}},
};

class DataDirTest : public ::testing::Test {
protected:
    // Runs `program` with HOME and XDG_DATA_HOME in the test's folder unless `env` says otherwise
    // (NAME=VALUE sets, a bare NAME unsets), with --data-dir `dataDir` when given.
    Outcome Run(const Program& program, const std::vector<std::string>& env,
                const std::string* dataDir) const {
        std::map<std::string, std::optional<std::string>> values = {{"HOME", home.string()},
                                                                    {"XDG_DATA_HOME", xdg.string()}};
        for (const std::string& e : env) {
            const std::size_t equals = e.find('=');
            if (equals == std::string::npos)
                values[e] = std::nullopt;
            else
                values[e.substr(0, equals)] = e.substr(equals + 1);
        }
        std::vector<std::string> args;
        for (const auto& [name, value] : values)
            if (!value) args.insert(args.end(), {"-u", name});
        for (const auto& [name, value] : values)
            if (value) args.push_back(name + "=" + *value);
        args.push_back(program.binary);
        if (dataDir) args.insert(args.end(), {"--data-dir", *dataDir});
        args.insert(args.end(), program.args.begin(), program.args.end());
        return testing::RunGame(args, std::nullopt, "/usr/bin/env", 120);
    }

    bool Untouched() const { return !fs::exists(home) && !fs::exists(xdg); }

    test_support::TempDirectory temp{"data-dir"};
    const fs::path home = temp.Path() / "home";
    const fs::path xdg = temp.Path() / "xdg";
};

TEST_F(DataDirTest, AGivenFolderThatCannotHoldTheDataIsRefusedAlikeEverywhere) {
    fs::create_directory_symlink("/etc", temp.Path() / "settings");
    struct Case {
        std::string value;
        const char* says;
    };
    const Case cases[] = {
        {"", "the value is empty"},
        {"/", "it is the root folder"},
        {"/usr/lib/", "it is a system folder"},
        {(temp.Path() / "settings" / "brindle").string(), "it is a system folder"},  // a link into /etc
        {"/tmp", "it is a folder the system shares"},
    };
    for (const Program& program : Programs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " --data-dir '" + c.value + "'");
            const Outcome o = Run(program, {}, &c.value);
            EXPECT_EQ(o.exitCode, 2) << o.err;
            EXPECT_NE(o.err.find(std::string(program.name) + ": --data-dir \""), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
            EXPECT_EQ(Count(o.err, "\n"), 2u) << o.err;  // the line, and the hint to --help
            EXPECT_TRUE(o.out.empty()) << o.out;
            EXPECT_TRUE(Untouched());
        }
    }
}

TEST_F(DataDirTest, TheDefaultFollowsOnlyAbsoluteFoldersAndNeedsAHome) {
    const fs::path cwd = fs::current_path();
    for (const Program& program : Programs) {
        if (std::string(program.name) == "brindle-autopilot") continue;  // its default is a temporary folder
        SCOPED_TRACE(program.name);
        // A relative XDG_DATA_HOME is ignored: the data goes under HOME, not the working folder.
        Outcome o = Run(program, {"XDG_DATA_HOME=relative-data"}, nullptr);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "brindle"));
        EXPECT_FALSE(fs::exists(cwd / "relative-data"));
        fs::remove_all(home);

        // No HOME (a relative one counts as none) and no --data-dir: one line, nothing written anywhere.
        for (const char* noHome : {"HOME=", "HOME=relative-home"}) {
            o = Run(program, {noHome, "XDG_DATA_HOME"}, nullptr);
            EXPECT_EQ(o.exitCode, 2) << o.err;
            EXPECT_EQ(o.err, std::string(program.name) +
                                 ": there is no data directory: HOME is not set (or not an absolute path); "
                                 "give one with --data-dir DIR\n");
            EXPECT_FALSE(fs::exists(cwd / "brindle-data"));
            EXPECT_FALSE(fs::exists(cwd / "relative-home"));
        }
        // With --data-dir it needs no HOME.
        const std::string given = (temp.Path() / "given").string();
        o = Run(program, {"HOME", "XDG_DATA_HOME"}, &given);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(fs::is_directory(given));
        fs::remove_all(given);
    }
}

// Every file under `root` with its bytes: what a command that only reads must leave as it found.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "(folder)";
    }
    return files;
}

// dump and get read: a folder or file that is not there is reported and not made, a damaged one is
// reported with exit 1 and left exactly as it is (not moved aside, no fresh store in its place).
TEST_F(DataDirTest, ReadingCommandsWriteNothing) {
    const fs::path data = temp.Path() / "data";
    const std::string given = data.string();
    const Program prefsSet = {"brindle-prefs", BRINDLE_PREFS_BIN, {"set", "next_level", "5"}};
    const Program progressSet = {"brindle-progress", BRINDLE_PROGRESS_BIN, {"set", "7", "101", "0"}};
    ASSERT_EQ(Run(prefsSet, {}, &given).exitCode, 0);
    ASSERT_EQ(Run(progressSet, {}, &given).exitCode, 0);

    struct Case {
        const char* name;
        std::function<void()> damage;
        Program program;
        int exitCode;
        const char* says;
        const char* prints;
    };
    const Program prefsDump = {"brindle-prefs", BRINDLE_PREFS_BIN, {"dump"}};
    const Program prefsGet = {"brindle-prefs", BRINDLE_PREFS_BIN, {"get", "next_level"}};
    const Program progressDump = {"brindle-progress", BRINDLE_PROGRESS_BIN, {"dump"}};
    const fs::path store = data / "prefs.sqlite3";
    const fs::path save = data / "save" / "ssf1.sav";
    const Case cases[] = {
        {"sound", [] {}, prefsGet, 0, "", "5\n"},
        {"sound", [] {}, progressDump, 0, "", "7 1 0 1 0\nstars 2 crowns 0\n"},
        {"damaged store", [&] { std::ofstream(store, std::ios::trunc) << std::string(3000, 'z'); }, prefsDump,
         1, "prefs.sqlite3 is damaged", ""},
        {"damaged store", [] {}, prefsGet, 1, "prefs.sqlite3 is damaged", ""},
        {"damaged save", [&] { std::ofstream(save) << "not a save"; }, progressDump, 1, "ssf1.sav is damaged",
         "7 1 0 1 0\nstars 2 crowns 0\n"},
        {"no store", [&] { fs::remove(store); }, prefsDump, 1, "there is no", ""},
        {"no folder", [&] { fs::remove_all(data); }, prefsDump, 1, "there is no data directory", ""},
        {"no folder", [] {}, progressDump, 1, "there is no data directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.program.name + " " + c.program.args[0]);
        c.damage();
        const auto before = Snapshot(temp.Path());
        const Outcome o = Run(c.program, {}, &given);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.out, c.prints);
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

}  // namespace
}  // namespace brindle
