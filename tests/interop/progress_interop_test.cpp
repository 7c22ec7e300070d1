/*
 * Checks that progress files can pass in both directions between the game's ProgressSerializer and
 * a peer program compiled with mcs and run with mono. The suite setup builds the peer and keeps
 * its path and compile result in static members, which the setup of a test reads to decide whether
 * to skip, fail or go on. Tests then hand the peer a command, a file path and sometimes records as
 * text, and compare its output, or the file it wrote, with what the game's code produces. Some
 * cases call the serializer directly, while others go through LevelProgressManager and its save
 * files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/progress/progress_test_support.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Record = LevelProgressManager::ProgressStatus;
using Manager = LevelProgressManager;

struct ProcessRun {
    // Stays -1 when the pipe or the fork fails, or when the child does not exit normally.
    int exitCode = -1;
    std::string out;
};

// Runs a program without a shell, its standard output captured.
ProcessRun Execute(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The pointers refer to the strings in args, which stay alive until execvp replaces the
        // process image. execvp needs the closing null pointer and returns only on failure; the
        // child then leaves with 127 through _exit, which skips the exit handlers and stream
        // buffers copied from the test process.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end by now; while any write end is open, read waits for
    // more data and does not report the end of the output.
    ProcessRun run;
    char buffer[4096];
    // Reads to the end before waiting for the child. In the opposite order, a child that fills the
    // pipe would block on its write while the parent blocks in waitpid.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Looks for an executable file in the folders of PATH, skipping empty entries. An unset PATH is
// treated as empty and gives false.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Builds the record list the peer takes as an argument. Stage 7 with flags {true, false, true} and
// no gem becomes "7:101:0"; records are joined with commas, and no records give an empty string.
std::string Text(const std::vector<Record>& records) {
    std::string text;
    for (const Record& r : records) {
        if (!text.empty()) text += ',';
        text += std::to_string(r.Level()) + ':';
        for (bool c : r.Collected()) text += c ? '1' : '0';
        text += r.GemComplete() ? ":1" : ":0";
    }
    return text;
}

// Builds the text the peer is expected to print when it reads a file: the same stage 7 becomes "7
// 101 0" and a newline, in the order of the records.
std::string Lines(const std::vector<Record>& records) {
    std::string lines;
    for (const Record& r : records) {
        lines += std::to_string(r.Level()) + ' ';
        for (bool c : r.Collected()) lines += c ? '1' : '0';
        lines += r.GemComplete() ? " 1\n" : " 0\n";
    }
    return lines;
}

struct Exchange {
    const char* name;
    std::vector<Record> records;

    // GoogleTest finds this by argument lookup and prints the case name in place of the object's
    // raw bytes.
    friend void PrintTo(const Exchange& e, std::ostream* os) { *os << e.name; }
};

// Makes 50 records with varied flags, all for stages of one partition. Stage 100 gives flags 101
// with the gem, and stage 105 gives 010 with the gem. The fixed seed makes repeated calls return
// the same shuffled order.
std::vector<Record> FullPartition(bool shuffled) {
    std::vector<Record> records;
    for (int level = 100; level < 150; ++level) {
        records.emplace_back(level, std::array<bool, 3>{level % 2 == 0, level % 3 == 0, level % 4 != 1},
                             level % 5 == 0);
    }
    if (shuffled) std::shuffle(records.begin(), records.end(), std::mt19937(7));
    return records;
}

class ProgressInterop : public testing::ProgressFixture {
protected:
    static void SetUpTestSuite() {
        // Leaving _peer empty is the signal by which SetUp skips the tests and TearDownTestSuite
        // knows there is nothing to remove.
        if (!OnPath("mcs") || !OnPath("mono")) return;
        // One folder per process: CTest runs the cases in parallel, and the file name is the assembly name.
        _peer =
            fs::path(BRINDLE_INTEROP_WORK_DIR) / ("peer-" + std::to_string(::getpid())) / "LevelProgress.exe";
        fs::create_directories(_peer.parent_path());
        // The result is stored here and asserted in SetUp, so a failed compilation is reported by
        // the tests themselves together with the compiler's output.
        _compile = Execute({"mcs", "-nologo", "-out:" + _peer.string(), BRINDLE_INTEROP_PEER_SOURCE});
    }

    static void TearDownTestSuite() {
        if (!_peer.empty()) fs::remove_all(_peer.parent_path());
    }

    void SetUp() override {
        ProgressFixture::SetUp();
        // GTEST_SKIP returns from SetUp, so the compile result is not looked at when no
        // compilation took place.
        if (_peer.empty()) GTEST_SKIP() << "mono (mcs, mono) is not installed";
        ASSERT_EQ(_compile.exitCode, 0) << "mcs failed:\n" << _compile.out;
    }

    // Takes the arguments by value because mono and the program path are put in front of them.
    ProcessRun Peer(std::vector<std::string> args) {
        args.insert(args.begin(), {"mono", _peer.string()});
        return Execute(args);
    }

    fs::path File(const char* name) { return _dataDir / name; }

    static inline fs::path _peer;
    static inline ProcessRun _compile;
};

class ProgressInteropBothWays : public ProgressInterop, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ProgressInteropBothWays, OurFileReadsInThePeer) {
    const fs::path file = File("ours.sav");
    WriteBytes(file, ProgressSerializer().Serialize(GetParam().records));
    const ProcessRun read = Peer({"read", file.string()});
    ASSERT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.out, Lines(GetParam().records));
}

TEST_P(ProgressInteropBothWays, PeerFileLoadsInTheGameAndMatchesOursByteForByte) {
    // The file of the records' own stages: records of other stages are dropped on load.
    const int partition =
        GetParam().records.empty() ? 0 : Manager::GetPartition(GetParam().records.front().Level());
    const fs::path file = Manager::SaveFileIO::GetFilePath(partition);
    // The peer writes this file without the game having saved first, so the folder is created
    // here.
    fs::create_directories(file.parent_path());
    ASSERT_EQ(Peer({"write", file.string(), Text(GetParam().records)}).exitCode, 0);

    const auto loaded = Manager::SaveFileIO::Load(partition);
    ASSERT_TRUE(loaded.has_value()) << (Log().empty() ? "" : Log().back());
    EXPECT_EQ(*loaded, GetParam().records);
    // Stricter than loading equal records: the two writers must agree on the whole encoding,
    // including the order of the records.
    EXPECT_EQ(FileBytes(file), ProgressSerializer().Serialize(GetParam().records));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressInteropBothWays,
                         ::testing::Values(Exchange{"Empty", {}},
                                           Exchange{"OneRecord", {Record(7, {true, false, true}, false)}},
                                           Exchange{"FullPartitionInStageOrder", FullPartition(false)},
                                           Exchange{"FullPartitionInAnotherOrder", FullPartition(true)}),
                         [](const ::testing::TestParamInfo<Exchange>& param) {
                             // GoogleTest appends this to the test name, so the names must be
                             // unique and made of letters and digits.
                             return std::string(param.param.name);
                         });

TEST_F(ProgressInterop, PeerFormsWithNullsAndSharedFlagsRead) {
    struct Form {
        std::vector<std::string> args;
        std::vector<Record> records;
    };
    // 300 nulls in a row are more than a single byte can count; a run length cut to a byte would
    // come out as 44 and the second record would be lost.
    std::string manyNulls = "1:100:0";
    for (int i = 0; i < 300; ++i) manyNulls += ",null";
    manyNulls += ",2:011:1";
    const std::vector<Form> forms{
        {{"write", "", "null,7:101:0,null,null,8:000:1,null"},
         {Record(7, {true, false, true}, false), Record(8, {false, false, false}, true)}},
        {{"write", "", manyNulls},
         {Record(1, {true, false, false}, false), Record(2, {false, true, true}, true)}},
        {{"write", "", "4:010:0,5:111:1", "--shared-flags"},
         {Record(4, {false, true, false}, false), Record(5, {false, true, false}, true)}},
    };
    // Works on a copy, since the empty second argument is replaced by the real path.
    for (Form form : forms) {
        const fs::path file = File("peer.sav");
        form.args[1] = file.string();
        ASSERT_EQ(Peer(form.args).exitCode, 0);
        ProgressSerializer::Decoded decoded = ProgressSerializer().Deserialize(FileBytes(file));
        EXPECT_EQ(decoded.outcome, ProgressSerializer::Outcome::Records) << decoded.reason;
        // Shortened so that a failure does not print the list with 300 nulls.
        EXPECT_EQ(decoded.records, form.records) << form.args[2].substr(0, 40);
    }
}

TEST_F(ProgressInterop, PeerFileOfAnotherObjectLeavesThePartitionEmpty) {
    // One file holds a plain string, the other an array of a different type whose element is a
    // valid record. Neither may be taken for a progress list.
    for (std::vector<std::string> args : {std::vector<std::string>{"write-string", ""},
                                          std::vector<std::string>{"write-object-array", "", "1:111:1"}}) {
        const fs::path file = Manager::SaveFileIO::GetFilePath(0);
        fs::create_directories(file.parent_path());
        args[1] = file.string();
        ASSERT_EQ(Peer(args).exitCode, 0);
        EXPECT_EQ(ProgressSerializer().Deserialize(FileBytes(file)).outcome,
                  ProgressSerializer::Outcome::OtherObject);
        // Drops the records held in memory so that the query below has to go back to the file, in
        // the second pass too.
        Manager::ResetInMemoryState();
        EXPECT_FALSE(Manager::HasCollected(1, 0)) << args[0];
        ASSERT_FALSE(Log().empty());
        EXPECT_NE(Log().back().find("some other object"), std::string::npos) << Log().back();
    }
}

TEST_F(ProgressInterop, AStageClearedInTheGameReadsInThePeer) {
    Manager::CollectStar(57, 2);
    Manager::CollectStar(57, 0);
    Manager::HandleLevelClear(57);
    // The peer is a separate process, so the save must be finished on disk before it opens the
    // file.
    Manager::SaveFileIO::WaitForSaves();
    const ProcessRun read = Peer({"read", Manager::SaveFileIO::GetFilePath(1).string()});
    ASSERT_EQ(read.exitCode, 0);
    // Stars 2 and 0 were collected, so the first and third flags are set; the gem flag stays 0.
    EXPECT_EQ(read.out, "57 101 0\n");
}

}  // namespace
}  // namespace brindle
