#pragma once

#include <string>

#include "engine/core/log.h"

namespace brindle::test_support {

// A warning or error logged while a test runs fails it, unless the test expects that line: while an
// ExpectLog is open, lines of its level that contain its text are expected, and when it closes the
// test fails if none came. Lines a sink of the test's own takes are the test's business.
//
//     test_support::ExpectLog stale(core::LogLevel::Error, "stale or unknown body handle");
//     world.SetLinearVelocity(removed, {1, 0});
//
// Guards may nest and overlap; open and close each on the test's thread. Lines logged on other
// threads count too.
class ExpectLog {
public:
    ExpectLog(core::LogLevel level, std::string text);
    ~ExpectLog();
    ExpectLog(const ExpectLog&) = delete;
    ExpectLog& operator=(const ExpectLog&) = delete;

    // The expected lines logged since the guard opened.
    int Count() const;

private:
    friend bool Expected(core::LogLevel level, const std::string& line);

    core::LogLevel _level;
    std::string _text;
    int _count = 0;
};

}  // namespace brindle::test_support
