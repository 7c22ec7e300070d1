// The play time the analytics keep ("ts_counter") is stored however the game ends, not only when
// the window is closed: a script that ends, one that fails, one that ends in the middle of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/scripted_run.h"

namespace brindle {
namespace {

struct EndingCase {
    const char* name;
    const char* script;
    int exitCode;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayTimeTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(PlayTimeTest, IsStoredWhenTheGameEnds) {
    const testing::ScriptedRun run("play-time");
    run.Store({{"next_level", 1}});
    const testing::Outcome outcome = run.Play(GetParam().script, {"--no-ads"});
    ASSERT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.err;
    prefs::PreferenceStore store;
    ASSERT_TRUE(store.TryOpen(run.Data()));
    // Three seconds of the script and the boot before it.
    EXPECT_GE(store.GetFloat("ts_counter"), 3.0f);
    EXPECT_LT(store.GetFloat("ts_counter"), 10.0f);
    store.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PlayTimeTest,
    ::testing::Values(EndingCase{"ScriptDone", "wait-seconds 3\n", 0},
                      EndingCase{"ScriptFailed", "wait-seconds 3\nexpect state Playing\n", 1},
                      EndingCase{"RunOnTheWayWhenTheScriptEnds",
                                 "press PlayButton\nwait-seconds 0.5\npress StageButton:0\nwait-seconds 3\n",
                                 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brindle
