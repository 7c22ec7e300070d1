// Every test runs in an engine context of its own, made before its fixture and destroyed after it, so
// no test sees what another left in the scenes, the session's registers or the engine parts, in
// whatever order they run. A suite that boots one game for all its tests (a global environment that
// makes a context) keeps it: no test context is made while one is current. Linked into every test
// binary by brindle_test.
//
// It also watches the log: a warning or error that a test logs without expecting it fails the test
// (tests/support/log_expectation.h), and a log sink a test set ends with the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/context/context.h"
#include "engine/core/log.h"

namespace brindle {
namespace test_support::detail {
void Watch(core::LogLevel level, std::string_view message);
}

namespace {

class ContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        core::SetLogSink({});
        if (!engine::Context::HasCurrent()) _context = std::make_unique<engine::Context>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        _context.reset();
        core::SetLogSink({});
    }

    std::unique_ptr<engine::Context> _context;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
    core::SetLogWatch(test_support::detail::Watch);
    return true;
}();

}  // namespace
}  // namespace brindle
