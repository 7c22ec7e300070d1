/*
 * Checks who may claim a data directory and what a claim leaves behind: a writing claim takes a
 * lock, puts an owner record into the folder and removes it on release. The fixture gives each
 * test a temporary folder, and the tests judge ClaimDataDirectory on a "data" folder inside it by
 * exit code, message and lock. The record tests take the same decision apart: first the text
 * format, then OwnerIsLive on edited copies of CurrentOwner, then whole claims over record files
 * planted by hand.
 */
#include "engine/platform/data_directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/owner_record.h"
#include "tests/support/temp_directory.h"

namespace brindle::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DataDirectoryLockTest : public ::testing::Test {
protected:
    test_support::TempDirectory _temp{"lock"};
    // Initialised by a call into _temp, so _temp has to stay declared above it: members are built
    // in the order of their declaration.
    const fs::path& _dir = _temp.Path();
};

// Each claim opens the directory anew, so within one process it meets a second claim as another
// process would.
TEST_F(DataDirectoryLockTest, ASecondClaimIsRefusedUntilTheFirstLetsGo) {
    const fs::path data = _dir / "data";
    // The folder does not exist yet; the claim itself creates it, parents and record included.
    DataDirectoryClaim first = ClaimDataDirectory(data, 0ms);
    ASSERT_TRUE(first.Ok()) << first.message;
    EXPECT_TRUE(fs::is_directory(data));
    // The owner record is all the claim writes there.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_regular_file(data / OwnerRecord::FileName));

    // The first claim is still held here. The refusal has to show in the exit code, in a message
    // with the quoted path, and in a lock that is not held.
    const DataDirectoryClaim second = ClaimDataDirectory(data, 0ms);
    EXPECT_EQ(second.exitCode, DataDirectoryInUseExit);
    EXPECT_NE(second.message.find("already running with the data directory \"" + data.string() + "\""),
              std::string::npos)
        << second.message;
    EXPECT_FALSE(second.lock.Held());

    // A tool waits: the game ending meanwhile lets it in.
    std::thread game([&first] {
        // The delay gives the main thread time to enter its wait, so ToolLockWait has to be longer
        // than these 100 ms. Should the claim below start later than that, it finds the lock free
        // and the test passes all the same.
        std::this_thread::sleep_for(100ms);
        first.lock.Release();
    });
    DataDirectoryClaim tool = ClaimDataDirectory(data, ToolLockWait);
    // Joined before anything that could leave the test: destroying a std::thread that is still
    // joinable ends the process through std::terminate.
    game.join();
    EXPECT_TRUE(tool.Ok()) << tool.message;
    tool.lock.Release();
    EXPECT_TRUE(fs::is_empty(data)) << "a released claim leaves nothing behind";
}

TEST_F(DataDirectoryLockTest, UnusableDirectoriesAreNamedInTheMessage) {
    // This plain file serves two cases: as the data directory itself, and as a parent below which
    // no folder can be created.
    std::ofstream(_dir / "file") << "x";
    struct Case {
        fs::path path;
        std::string says;
    };
    // Each text is a fragment the message must contain. The last path holds a raw ESC byte, which
    // the message has to spell out as the four characters \x1b.
    const Case cases[] = {
        {"", "the data directory \"\" is empty"},
        {_dir / "file", "\"" + (_dir / "file").string() + "\": it is not a directory"},
        {_dir / "file" / "below", "cannot create the data directory \"" + (_dir / "file" / "below").string()},
        {_dir / "esc\x1b[2Jape", "esc\\x1b[2Jape"},
    };
    // A file rather than a folder, so that the claim fails and its message has to quote the odd
    // name.
    std::ofstream(_dir / "esc\x1b[2Jape") << "x";
    for (const Case& c : cases) {
        const DataDirectoryClaim claim = ClaimDataDirectory(c.path, 0ms);
        EXPECT_EQ(claim.exitCode, DataDirectoryUnusableExit) << c.path;
        EXPECT_NE(claim.message.find(c.says), std::string::npos) << claim.message;
        // ESC starts a terminal's control sequences, and the one used here clears the screen, so
        // the byte must not come through raw.
        EXPECT_EQ(claim.message.find('\x1b'), std::string::npos);
    }
}

// A process that has ended, with its id (the kernel may hand the id out again, but not at once).
std::int32_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and does not flush the stdio buffers copied from the parent,
    // which could otherwise print pending test output twice.
    if (child == 0) ::_exit(0);
    // Waiting matters: until the parent collects it, an ended child stays a zombie whose id still
    // belongs to a process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<std::int32_t>(child);
}

TEST(OwnerRecord, ReadsBackWhatItWritesAndNothingElse) {
    const OwnerRecord self = CurrentOwner();
    // A start of 0 and a boot of "unknown" mean that nothing was found out. Real values are needed
    // to tell a reused id or an earlier boot from this process.
    EXPECT_GT(self.start, 0u);
    EXPECT_NE(self.boot, "unknown");
    const std::string text = FormatOwnerRecord(self);
    // A refused text gives an empty result, which equals no record, so this also checks that
    // parsing succeeded.
    EXPECT_EQ(ParseOwnerRecord(text), self);

    const std::string good = "brindle-owner 1\nhost a\nboot b\npid 7\nstart 9\nheartbeat 100\n";
    // Guards the list below: if this text were refused, its changed copies would be refused for
    // the wrong reason.
    ASSERT_TRUE(ParseOwnerRecord(good));
    // Replaces the first match in a copy of good. The text looked for must occur in it, since
    // replace throws for npos. with("pid 7", "pid 0") changes the fourth line and leaves the
    // others alone.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string bad = good;
        bad.replace(bad.find(from), from.size(), to);
        return bad;
    };
    // The second text lacks just the final newline, as a write cut short would. 99999999999 does
    // not fit a 32-bit pid, and a repeated or unknown field is refused just as a missing one is.
    // The last text is good up to its 2000 extra newlines.
    for (const std::string& bad :
         {std::string(), good.substr(0, good.size() - 1), with("brindle-owner 1", "brindle-owner 2"),
          with("host a\n", ""), with("host a", "host a b"), with("host a", "host \x1b[2J"),
          with("host a", "host " + std::string(300, 'h')), with("pid 7", "pid -7"), with("pid 7", "pid 0"),
          with("pid 7", "pid 99999999999"), with("pid 7", "pid 7x"), with("start 9", "start"),
          with("heartbeat 100\n", "heartbeat 100\nheartbeat 101\n"), good + "extra 1\n",
          good + std::string(2000, '\n')}) {
        EXPECT_FALSE(ParseOwnerRecord(bad)) << bad;
    }
}

TEST(OwnerRecord, LiveOnThisMachineByItsProcessElsewhereByItsHeartbeat) {
    const OwnerRecord self = CurrentOwner();
    OwnerRecord parent = self;
    parent.pid = static_cast<std::int32_t>(::getppid());
    parent.start = 0;  // unknown: the process alone decides
    struct Case {
        const char* name;
        std::function<void(OwnerRecord&)> make;
        bool live;
    };
    // The reused id belongs to a running process, but a start one lower makes it another process
    // than the record's. The heartbeat 3600 behind still counts as live, because on this machine
    // the process decides. On another host the age alone decides: 60 is live, OwnerStaleAfter plus
    // 1 is not.
    const Case cases[] = {
        {"this process", [](OwnerRecord&) {}, true},
        {"a process of this machine that runs", [&](OwnerRecord& o) { o = parent; }, true},
        {"a process that has ended", [](OwnerRecord& o) { o.pid = EndedProcess(); }, false},
        {"an id reused by a later process", [](OwnerRecord& o) { o.start -= 1; }, false},
        {"an earlier boot", [](OwnerRecord& o) { o.boot = "earlier"; }, false},
        {"an old heartbeat of this process", [](OwnerRecord& o) { o.heartbeat -= 3600; }, true},
        {"another host, fresh", [](OwnerRecord& o) { o.host = "elsewhere", o.heartbeat -= 60; }, true},
        {"another host, silent",
         [](OwnerRecord& o) { o.host = "elsewhere", o.heartbeat -= OwnerStaleAfter.count() + 1; }, false},
    };
    for (const Case& c : cases) {
        OwnerRecord owner = self;
        c.make(owner);
        std::string why;
        EXPECT_EQ(OwnerIsLive(owner, self, why), c.live) << c.name;
        // The reason is filled in exactly when the owner counts as gone; a live owner leaves it
        // empty.
        EXPECT_EQ(why.empty(), c.live) << c.name << ": " << why;
    }
}

// What a second mount of the folder shows: the lock is free, the record is not.
TEST_F(DataDirectoryLockTest, TheOwnerRecordDecidesWhereTheLockIsFree) {
    const fs::path data = _dir / "data";
    fs::create_directories(data);
    const OwnerRecord self = CurrentOwner();
    std::vector<std::string> log;
    core::SetLogSink([&](core::LogLevel, std::string_view line) { log.emplace_back(line); });
    struct Case {
        const char* name;
        std::function<std::string()> record;  // the file's text
        bool taken;
        // Looked for in the refusal message if the claim fails, and in the takeover's log line if
        // it succeeds.
        const char* says;
    };
    OwnerRecord parent = self;
    parent.pid = static_cast<std::int32_t>(::getppid());
    // With this process's start time left in, the parent would look like a reused id and count as
    // gone.
    parent.start = 0;
    OwnerRecord ended = self;
    ended.pid = EndedProcess();
    // The copy keeps a fresh heartbeat and so counts as live elsewhere. The silent owner is the
    // same one 3600 older, which has to lie beyond OwnerStaleAfter.
    OwnerRecord remote = self;
    remote.host = "elsewhere";
    OwnerRecord silent = remote;
    silent.heartbeat -= 3600;
    const Case cases[] = {
        {"a live process", [&] { return FormatOwnerRecord(parent); }, false, "holds it"},
        {"another host's live game", [&] { return FormatOwnerRecord(remote); }, false,
         "on elsewhere holds it"},
        {"a process that has ended", [&] { return FormatOwnerRecord(ended); }, true, "has ended"},
        {"another host's silent game", [&] { return FormatOwnerRecord(silent); }, true, "s old"},
        {"garbage", [] { return std::string("\x1b[2J not ours"); }, true, "not an owner record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Planted anew for each case, as the previous claim may have removed it. The temporary
        // stream closes at the end of the statement, so the text is on disk before the claim reads
        // it.
        std::ofstream(data / OwnerRecord::FileName, std::ios::trunc) << c.record();
        {
            // A reader is kept out by the same owners, and writes nothing: no record of its own, no
            // takeover of a stale one.
            DataDirectoryClaim reader = ClaimDataDirectory(data, 100ms, ClaimMode::Read);
            EXPECT_EQ(reader.Ok(), c.taken) << reader.message;
            if (!c.taken) {
                EXPECT_NE(reader.message.find(c.says), std::string::npos) << reader.message;
            }
            std::ifstream in(data / OwnerRecord::FileName);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.record());
            EXPECT_TRUE(log.empty());
        }
        // The reader has gone out of scope and its lock with it, so this claim meets nothing but
        // the planted record.
        DataDirectoryClaim claim = ClaimDataDirectory(data, 100ms);
        EXPECT_EQ(claim.Ok(), c.taken) << claim.message;
        if (c.taken) {
            // A takeover is told in a single line that also gives the reason. It is an ASSERT
            // because log[0] is read next.
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("took the data directory"), std::string::npos) << log[0];
            EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
            EXPECT_EQ(log[0].find('\x1b'), std::string::npos) << log[0];
            std::ifstream in(data / OwnerRecord::FileName);
            // The extra parentheses keep this from being read as the declaration of a function.
            const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto owner = ParseOwnerRecord(now);
            ASSERT_TRUE(owner);
            EXPECT_EQ(owner->pid, self.pid);
            claim.lock.Release();
            EXPECT_FALSE(fs::exists(data / OwnerRecord::FileName));
        } else {
            EXPECT_EQ(claim.exitCode, DataDirectoryInUseExit);
            EXPECT_NE(claim.message.find("already running with the data directory"), std::string::npos);
            EXPECT_NE(claim.message.find(c.says), std::string::npos) << claim.message;
            // A refusal is reported through the claim's message alone.
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(fs::exists(data / OwnerRecord::FileName)) << "a live owner's record stays";
        }
    }
    // The sink refers to the local vector, so it has to go before the vector does.
    core::SetLogSink({});
}

// A reader makes nothing: no folder where there is none, no record where there is one to leave.
TEST_F(DataDirectoryLockTest, AReadClaimLeavesTheFolderAsItFoundIt) {
    const fs::path data = _dir / "data";
    // For a reader a missing folder is unusable, not in use, and it is not created as it would be
    // for a writer.
    EXPECT_EQ(ClaimDataDirectory(data, 0ms, ClaimMode::Read).exitCode, DataDirectoryUnusableExit);
    EXPECT_FALSE(fs::exists(data));
    fs::create_directories(data);
    DataDirectoryClaim reader = ClaimDataDirectory(data, 0ms, ClaimMode::Read);
    ASSERT_TRUE(reader.Ok()) << reader.message;
    EXPECT_TRUE(fs::is_empty(data));
    // It still holds the lock: a writer waits for it.
    EXPECT_EQ(ClaimDataDirectory(data, 0ms).exitCode, DataDirectoryInUseExit);
    reader.lock.Release();
    EXPECT_TRUE(ClaimDataDirectory(data, 0ms).Ok());
}

// A folder that takes no files cannot be changed by two games either: the lock alone holds it.
TEST_F(DataDirectoryLockTest, AReadOnlyFolderIsClaimedWithoutARecord) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const fs::path data = _dir / "data";
    fs::create_directories(data);
    // Without the write bit the folder can still be opened and searched, but takes no new file.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    DataDirectoryClaim claim = ClaimDataDirectory(data, 0ms);
    EXPECT_TRUE(claim.Ok()) << claim.message;
    EXPECT_TRUE(fs::is_empty(data));
    fs::permissions(data, fs::perms::owner_all);
}

}  // namespace
}  // namespace brindle::platform
