/*
 * Pins down how one analytics event becomes one line of JSON and how such lines reach a file on
 * disk. The first tests format a line into a buffer and check the value forms, the buffer limit
 * and the date format that stamps are written in. The EventsFile tests work in a temporary folder:
 * they append ready lines, call Drain, and then read the file, the counters and the captured log.
 * Append's answer says whether a line was taken, not whether it was stored, so a disk failure
 * shows up in FailedLines after Drain, and an overlong line in DroppedLines.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "services/analytics/event_line.h"
#include "services/analytics/events_file.h"
#include "services/analytics/pelago_std.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

using P = AnalyticsParameter;

// Formats into a buffer of exactly the given capacity and returns the bytes reported as written,
// so a result of length 0 comes back as an empty string.
std::string Line(std::string_view event, std::initializer_list<P> params, std::size_t capacity = 512) {
    std::vector<char> out(capacity);
    const std::size_t n = FormatEventLine(out.data(), out.size(), "2024-03-05T14:07:09", event,
                                          {params.begin(), params.size()});
    return {out.data(), n};
}

TEST(EventLineTest, ValuesAreWrittenAsJsonOfTheirType) {
    struct Case {
        P param;
        const char* json;
    };
    // The integer is -(2^53 + 1), which a double cannot hold: a detour through double would change
    // its last digit. NaN and infinity have no JSON form, hence null. For broken UTF-8 the count
    // of U+FFFD matters: the surrogate's three bytes give three, the cut sequence's two bytes give
    // two.
    const Case cases[] = {
        {P::Int("n", -9007199254740993), "-9007199254740993"},
        {P::Double("d", 1.5), "1.5"},
        {P::Double("d", 3.0), "3.0"},  // stays a double for the reader
        {P::Double("d", std::nan("")), "null"},
        {P::Double("d", std::numeric_limits<double>::infinity()), "null"},
        {P::String("s", "a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")"},
        {P::String("s", ""), R"("")"},
        {P::String("s", "caf\xc3\xa9 \xf0\x9f\x90\xa2"), "\"caf\xc3\xa9 \xf0\x9f\x90\xa2\""},
        // Bytes that are not UTF-8 (a stored string can hold any): each one becomes U+FFFD.
        {P::String("s", "a\xff\xfe"), R"("a\ufffd\ufffd")"},
        {P::String("s", "\xc0\xaf"), R"("\ufffd\ufffd")"},              // overlong '/'
        {P::String("s", "\xed\xa0\x80x"), R"("\ufffd\ufffd\ufffdx")"},  // surrogate
        {P::String("s", "cut \xe2\x86"), R"("cut \ufffd\ufffd")"},
        {P::String("s", "\x1b[2J\x7f"), R"("\u001b[2J\u007f")"},
    };
    for (const Case& c : cases) {
        const std::string line = Line("e", {c.param});
        SCOPED_TRACE(line);
        const std::string name(c.param.name);
        // The search runs on to the closing braces and the newline, so it pins the end of the
        // value too: 1.50 in place of 1.5 would not match. It also shows that the parameters sit
        // in a nested object at the end of the line.
        EXPECT_NE(line.find("\"" + name + "\": " + c.json + "}}\n"), std::string::npos);
        EXPECT_TRUE(nlohmann::json::accept(line));
    }
}

TEST(EventLineTest, ALineThatDoesNotFitIsNotWrittenAtAll) {
    const std::string full = Line("stage_start", {P::Int("stage", 3)});
    ASSERT_FALSE(full.empty());
    // The exact size is enough, so no spare byte is needed for a terminator; one byte less must
    // give nothing rather than a cut line.
    EXPECT_EQ(Line("stage_start", {P::Int("stage", 3)}, full.size()), full);
    EXPECT_EQ(Line("stage_start", {P::Int("stage", 3)}, full.size() - 1), "");
}

TEST(PelagoStdTest, DatesRoundTripAndOnlyTheExactFormatParses) {
    using namespace std::chrono;
    const PelagoStd::DateTime time = sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
    EXPECT_EQ(PelagoStd::DateTimeToString(time), "2024-03-05T14:07:09");
    EXPECT_EQ(PelagoStd::ParseDateTime("2024-03-05T14:07:09"), time);
    EXPECT_EQ(PelagoStd::ParseDateTime("2024-02-29T23:59:59"),
              sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59});
    // Among these, 2023-02-29 has the right shape but names a day that does not exist, and "+024"
    // has the right length but a sign where a digit belongs, which a lenient number parser would
    // take.
    for (const char* bad : {"", "2024-03-05 14:07:09", "2024-03-05T14:07:9", "2024-13-05T14:07:09",
                            "2023-02-29T00:00:00", "2024-03-05T24:00:00", "2024-03-05T14:60:00",
                            "+024-03-05T14:07:09", "2024-03-05T14:07:09Z", "２024-03-05T14:07:0"}) {
        EXPECT_EQ(PelagoStd::ParseDateTime(bad), std::nullopt) << bad;
    }
}

class EventsFileTest : public ::testing::Test {
protected:
    // Sinks set by the tests capture locals of the test body by reference, so none may stay
    // installed after the test, even when an ASSERT leaves it early.
    void TearDown() override { core::SetLogSink({}); }
    static std::vector<std::string> Read(const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    test_support::TempDirectory temp{"events"};
    // Initialised from temp, so it has to stay declared after it.
    const std::filesystem::path folder = temp.Path();
};

TEST_F(EventsFileTest, TheFileRollsOverKeepingOneOldFile) {
    const std::filesystem::path analytics = folder / "analytics";
    {
        // Four lines come to 92 bytes and a fifth would pass 100. So 0 to 3 fill the first file, 4
        // to 7 the second, and 8 and 9 the third; the second roll replaces the old file that held
        // 0 to 3.
        EventsFile file(analytics, 100);  // four lines of 24 bytes fit
        for (int i = 0; i < 10; ++i) {
            char line[32];
            const int n = std::snprintf(line, sizeof(line), "{\"n\": %d, \"pad\": \"xxx\"}\n", i);
            ASSERT_TRUE(file.Append({line, static_cast<std::size_t>(n)}));
        }
        file.Drain();
    }
    const std::vector<std::string> current = Read(analytics / "events.jsonl");
    const std::vector<std::string> old = Read(analytics / "events.1.jsonl");
    ASSERT_EQ(current.size(), 2u);
    ASSERT_EQ(old.size(), 4u);
    EXPECT_EQ(old.front(), R"({"n": 4, "pad": "xxx"})");
    EXPECT_EQ(current.back(), R"({"n": 9, "pad": "xxx"})");
    EXPECT_FALSE(std::filesystem::exists(analytics / "events.2.jsonl"));
}

TEST_F(EventsFileTest, AFolderThatCannotBeMadeCostsOneLogLine) {
    // The temporary stream is closed at the end of the statement, so a regular file already holds
    // the folder's name when EventsFile needs it.
    std::ofstream(folder / "analytics") << "not a folder";
    std::vector<std::string> errors;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors.emplace_back(line);
    });
    EventsFile file(folder / "analytics", EventsFile::DefaultMaxBytes);
    // Append still answers true: the lines are taken, and the failure is counted per line but
    // logged once.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(file.Append("{}\n"));
    file.Drain();
    core::SetLogSink({});
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(file.FailedLines(), 5u);
}

TEST_F(EventsFileTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    std::filesystem::create_directories(folder / "analytics");
    // The target has to exist and be empty: a writer that followed the link would then succeed,
    // and the size check at the end would show it.
    std::ofstream(folder / "elsewhere") << "";
    std::filesystem::create_symlink(folder / "elsewhere", folder / "analytics" / "events.jsonl");
    core::SetLogSink([](core::LogLevel, std::string_view) {});
    EventsFile file(folder / "analytics", EventsFile::DefaultMaxBytes);
    EXPECT_TRUE(file.Append("{}\n"));
    file.Drain();
    EXPECT_EQ(file.FailedLines(), 1u);
    EXPECT_EQ(std::filesystem::file_size(folder / "elsewhere"), 0u);
}

TEST_F(EventsFileTest, OverlongLinesAreDroppedNotCutWithOneLogLine) {
    std::vector<std::string> warnings;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Warning) warnings.emplace_back(line);
    });
    EventsFile file(folder, EventsFile::DefaultMaxBytes);
    // One byte over the limit, the smallest length that must be refused. DropOverlong counts a
    // line its caller could not format at all, so the three drops arrive by two routes and share
    // one warning.
    EXPECT_FALSE(file.Append(std::string(EventsFile::LineCapacity + 1, 'x')));
    file.DropOverlong("stage_end");
    EXPECT_FALSE(file.Append(std::string(EventsFile::LineCapacity * 2, 'x')));
    file.Drain();
    EXPECT_EQ(file.DroppedLines(), 3u);
    // With no line to write, not even an empty file is made.
    EXPECT_FALSE(std::filesystem::exists(folder / "events.jsonl"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("over the limit of 1024"), std::string::npos) << warnings[0];
}

// A pipe in place of the file: opening it for writing would wait for a reader for ever, and the exit
// with it. It is refused at once and left as it is, with or without a reader on the other end.
TEST_F(EventsFileTest, APipeInPlaceOfTheFileIsRefusedWithoutWaiting) {
    const std::filesystem::path pipe = folder / EventsFile::FileName;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::vector<std::string> errors;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors.emplace_back(line);
    });
    for (const bool reader : {false, true}) {
        // O_NONBLOCK lets the read end open without a writer. The two rounds differ for the code
        // under test: without a reader a non-blocking open for writing fails by itself, while with
        // one it succeeds, so the type of the file has to be checked.
        const int readEnd = reader ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        EventsFile file(folder, EventsFile::DefaultMaxBytes);
        EXPECT_TRUE(file.Append("{}\n"));
        file.Drain();
        EXPECT_EQ(file.FailedLines(), 1u);
        if (readEnd >= 0) {
            char byte = 0;
            // Zero means end of file: no byte waits and no writer holds the pipe. A writer still
            // open would give -1 here.
            EXPECT_EQ(::read(readEnd, &byte, 1), 0);  // nothing was written into it
            ::close(readEnd);
        }
    }
    core::SetLogSink({});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("is a pipe, not a regular file"), std::string::npos) << errors[0];
    EXPECT_EQ(std::filesystem::symlink_status(pipe).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace brindle

namespace brindle {
namespace {

// The file stops growing (as on a full disk): the write fails, one log line, and later lines are
// dropped without more; the lines before the failure are whole.
TEST_F(EventsFileTest, AFailingWriteCostsOneLogLineAndLeavesWholeLines) {
    std::vector<std::string> errors;
    core::SetLogSink([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) errors.emplace_back(line);
    });
    const std::string line = R"({"n": 1, "pad": "xxxxxxxxxxxxxxxx"})"
                             "\n";
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the file size limit raises SIGXFSZ, whose default action ends the process; ignored,
    // it lets the write fail with an error instead.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    {
        EventsFile file(folder, EventsFile::DefaultMaxBytes);
        file.Append(line);
        file.Drain();  // the file exists and holds one line
        struct rlimit tiny = old;
        // Room for three and a half lines, one of which is already there. Of the six appended
        // next, two fit, the third is cut by the limit and fails, and the last three are dropped:
        // 4 failed lines. Only the soft limit is lowered, so the old one can be put back.
        tiny.rlim_cur = line.size() * 3 + line.size() / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        for (int i = 0; i < 6; ++i) file.Append(line);
        file.Drain();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_EQ(file.FailedLines(), 4u);
    }
    std::signal(SIGXFSZ, oldHandler);
    core::SetLogSink({});
    EXPECT_EQ(errors.size(), 1u);
    for (const std::string& written : Read(folder / "events.jsonl")) {
        if (written.empty()) continue;
        EXPECT_TRUE(nlohmann::json::accept(written)) << written;
    }
}

}  // namespace
}  // namespace brindle
