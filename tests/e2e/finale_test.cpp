// The end of the last stage through the game: the runner stops on the last platform for good, and
// long into the game-over screen nothing of the halted run falls, dies or is reported again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/scripted_run.h"

namespace brindle {
namespace {

using testing::ScriptedRun;

int CountSounds(const std::vector<nlohmann::json>& sounds, const std::string& name) {
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                          [&](const nlohmann::json& s) { return s["sound"] == name; }));
}

TEST(FinaleTest, TenSecondsIntoTheGameOverScreenNothingOfTheHaltedRunHasFallenOrBeenReported) {
    const ScriptedRun run("finale");
    run.Store({{"next_level", 499},
               {"stage_clear_secret_gem100", 1},
               {"turtle_tutorial_done", 1},
               {"skip_tutorial_done", 1},
               {"gem_collection_tutorial_done", 1}});
    const testing::Outcome outcome = run.Play(
        "press PlayButton\n"
        "wait-seconds 0.5\n"
        "press StageButton:499\n"
        "autopilot on\n"
        "wait-seconds 25\n"
        "expect state GameOver\n"
        "wait-seconds 10\n"
        "expect state GameOver\n"
        "expect current_stage 499\n"
        "expect next_level 500\n",
        {"--no-ads"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    const auto sounds = run.Sounds();
    EXPECT_EQ(CountSounds(sounds, "game_over"), 1);
    EXPECT_EQ(CountSounds(sounds, "fall"), 0);

    int ends = 0;
    for (const nlohmann::json& e : run.Events()) {
        if (e.value("event", "") != "stage_end") continue;
        ++ends;
        EXPECT_EQ(e["params"]["stage"], 499);
        EXPECT_EQ(e["params"]["end_type"], "first_clear") << e.dump();
    }
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace brindle
