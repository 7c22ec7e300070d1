// Every test runs in an engine context of its own, made before its fixture and destroyed after it, so
// no test sees what another left in the scenes, the session's registers or the engine parts, in
// whatever order they run. A suite that boots one game for all its tests (a global environment that
// makes a context) keeps it: no test context is made while one is current. Linked into every test
// binary by brindle_test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/context/context.h"

namespace brindle {
namespace {

class ContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (!engine::Context::HasCurrent()) _context = std::make_unique<engine::Context>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { _context.reset(); }

    std::unique_ptr<engine::Context> _context;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
    return true;
}();

}  // namespace
}  // namespace brindle
