/*
 * Decides whether a logged warning or error fails the running test. Open ExpectLog guards register
 * themselves in one shared list; Watch() offers each line to them through Expected() and reports
 * it as a failure if none matches. A guard that closes without a match fails the test in turn.
 * Lines may come from other threads, so the list and the counts are touched only under the one
 * mutex.
 */
#include "tests/support/log_expectation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace brindle::test_support {
namespace {

// Reported lines per test; a loop that logs each frame would bury the report otherwise.
constexpr int ReportedLines = 5;

struct Expectations {
    std::mutex mutex;
    std::vector<ExpectLog*> open;
    int unexpected = 0;
    const ::testing::TestInfo* test = nullptr;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
Expectations& State() {
    static Expectations state;
    return state;
}

const char* LevelName(core::LogLevel level) {
    return level == core::LogLevel::Error ? "error" : "warning";
}

}  // namespace

bool Expected(core::LogLevel level, const std::string& line) {
    Expectations& state = State();
    std::lock_guard lock(state.mutex);
    bool expected = false;
    for (ExpectLog* guard : state.open) {
        if (guard->_level != level || line.find(guard->_text) == std::string::npos) continue;
        // No early exit: when guards overlap, every one that matches counts the line.
        ++guard->_count;
        expected = true;
    }
    return expected;
}

ExpectLog::ExpectLog(core::LogLevel level, std::string text) : _level(level), _text(std::move(text)) {
    Expectations& state = State();
    std::lock_guard lock(state.mutex);
    state.open.push_back(this);
}

ExpectLog::~ExpectLog() {
    int count = 0;
    {
        Expectations& state = State();
        std::lock_guard lock(state.mutex);
        // Searched for rather than popped, since guards may overlap and close in any order.
        state.open.erase(std::find(state.open.begin(), state.open.end(), this));
        // Copied under the lock, so that the check below reports without holding it.
        count = _count;
    }
    EXPECT_GT(count, 0) << (_level == core::LogLevel::Error ? "an " : "a ") << LevelName(_level)
                        << " containing \"" << _text << "\" was expected, and none was logged";
}

int ExpectLog::Count() const {
    std::lock_guard lock(State().mutex);
    return _count;
}

namespace detail {

// What the log's watch does with a warning or error no sink took.
void Watch(core::LogLevel level, std::string_view message) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return;  // between tests: nobody to blame
    const std::string line(message);
    // Expected() takes and releases the mutex itself. It has to return before the lock below,
    // because std::mutex is not recursive.
    if (Expected(level, line)) return;
    Expectations& state = State();
    int unexpected = 0;
    {
        std::lock_guard lock(state.mutex);
        if (state.test != test) {
            state.test = test;
            state.unexpected = 0;
        }
        unexpected = ++state.unexpected;
    }
    if (unexpected > ReportedLines) return;
    ADD_FAILURE() << "unexpected " << LevelName(level) << " logged: " << line
                  << (unexpected == ReportedLines ? "\n(later ones of this test not reported)" : "")
                  << "\nIf the test provokes it on purpose, expect it with test_support::ExpectLog "
                     "(tests/support/log_expectation.h).";
}

}  // namespace detail
}  // namespace brindle::test_support
