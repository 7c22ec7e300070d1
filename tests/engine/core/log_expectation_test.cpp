// The log watch every test binary has (tests/support/log_expectation.h).
#include "tests/support/log_expectation.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace brindle::test_support {
namespace {

TEST(LogExpectation, AnUnexpectedWarningOrErrorFailsTheTest) {
    // The macro catches the failure that the log watch raises, so the test passes only if that
    // failure occurs with this text.
    EXPECT_NONFATAL_FAILURE(core::LogError("the save is gone"), "unexpected error logged: the save is gone");
    EXPECT_NONFATAL_FAILURE(core::LogWarning("clamped"), "unexpected warning logged: clamped");
    // The plain macro sees failures of the calling thread only, hence the all-threads form. The
    // join is inside the statement, so the worker has logged before the result is checked.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { core::LogError("from a worker"); }).join(),
                                           "unexpected error logged: from a worker");
    core::LogInfo("information is never a fault");
}

TEST(LogExpectation, AnExpectedLineOfItsLevelPassesAndIsCounted) {
    ExpectLog stale(core::LogLevel::Error, "stale handle");
    core::LogError("World::Move(): stale handle");
    std::thread([] { core::LogError("World::Move(): stale handle"); }).join();
    EXPECT_EQ(stale.Count(), 2);
    // The same text at another level is not what was expected.
    EXPECT_NONFATAL_FAILURE(core::LogWarning("stale handle"), "unexpected warning logged");
    EXPECT_EQ(stale.Count(), 2);
}

TEST(LogExpectation, AnExpectationThatNothingMetFails) {
    // The unnamed expectation dies at the end of this statement, still inside the macro, so its
    // complaint is caught here.
    EXPECT_NONFATAL_FAILURE(ExpectLog(core::LogLevel::Warning, "never logged"),
                            "a warning containing \"never logged\" was expected, and none was logged");
}

TEST(LogExpectation, LinesATestSinkTakesAreTheTestsOwn) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must be taken off again before the vector goes
    // out of scope.
    core::SetLogSink([&lines](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    core::LogError("captured");
    core::SetLogSink({});
    EXPECT_EQ(lines, std::vector<std::string>{"captured"});
}

}  // namespace
}  // namespace brindle::test_support
