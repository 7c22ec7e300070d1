// Gems revealed where the player is, through the game: those the stored progress already earns at
// start-up on the title page, and one a rewarded video earns on the game-over screen there, before
// the run the video paid for starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/scripted_run.h"

namespace brindle {
namespace {

using testing::ScriptedRun;

// The names of the analytics events in the order they were sent, those of `wanted` only.
std::vector<std::string> EventNames(const ScriptedRun& run, const std::vector<std::string>& wanted) {
    // The names come out in log order, not in the order of `wanted`, so comparing the result with
    // a literal list checks order and number at once.
    std::vector<std::string> names;
    for (const nlohmann::json& e : run.Events()) {
        // A record without an "event" key takes the fallback instead of throwing, and so matches
        // no wanted name.
        const std::string name = e.value("event", "");
        // There is no break after a match, so a name listed twice in `wanted` would be counted
        // twice for each event; keep the list free of duplicates.
        for (const std::string& w : wanted)
            if (name == w) names.push_back(name);
    }
    return names;
}

// Script steps shared by both tests, to be spliced in while a reveal stands at its stone. The four
// presses match the `stone_hits 4` that the first test expects just before them. The steps end
// with the info panel open, so the caller must still press GemInfoCloseButton. Each line keeps its
// newline because more steps are appended straight after it.
constexpr const char* BreakTheStone =
    "press GemStone\n"
    "wait 5\n"
    "press GemStone\n"
    "wait 5\n"
    "press GemStone\n"
    "wait 5\n"
    "press GemStone\n"
    "wait-seconds 2\n"
    "expect reveal info\n";

// Follows one turtle item through the reveal: 0 in the store, 1 once the video has paid, still
// unspent while the stone and the info panel are up, and 0 again when the panel closes and stage 4
// starts.
TEST(GemRevealTest, TheGemARewardedVideoEarnsIsRevealedBeforeTheTurtleRunItPaysFor) {
    const ScriptedRun run("rewarded-gem");
    // The 28th video finds the gem for watching videos; no turtle item is left, so the turtle
    // restart asks for one.
    run.Store({{"next_level", 5},
               {"turtle_item", 0},
               {"turtle_button_activated", 1},
               {"secret_gem_blue_button_counter", 27},
               {"turtle_tutorial_done", 1},
               {"skip_tutorial_done", 1},
               {"gem_collection_tutorial_done", 1}});
    // Nothing taps or turns the autopilot on, so the first run is over within the 9 seconds. The
    // first literal is wrapped in std::string because two plain C strings cannot be joined with +.
    // Unlike the other test, this one does not pass --no-ads, as it has to watch a video.
    const testing::Outcome outcome = run.Play(std::string("press PlayButton\n"
                                                          "wait-seconds 0.5\n"
                                                          "press StageButton:4\n"
                                                          "wait-seconds 9\n"
                                                          "expect state GameOver\n"
                                                          "wait-seconds 1\n"
                                                          "press TurtleRestartButton\n"
                                                          "wait-seconds 0.5\n"
                                                          "press AdsWatchButton\n"
                                                          "wait-seconds 3.5\n"
                                                          "expect gem:secret_gem_blue_button 1\n"
                                                          "expect turtle_items 1\n"
                                                          "expect reveal stone\n"
                                                          "expect stone_hits 4\n"
                                                          // The paid run waits for the reveal.
                                                          "wait-seconds 3\n"
                                                          "expect state GameOver\n") +
                                              BreakTheStone +
                                              "expect state GameOver\n"
                                              "press GemInfoCloseButton\n"
                                              "wait-seconds 1\n"
                                              "expect reveal closed\n"
                                              "expect state Playing\n"
                                              "expect current_stage 4\n"
                                              "expect turtle_items 0\n"
                                              "wait-seconds 2\n"
                                              "expect state Playing\n"
                                              "expect reveal closed\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The whole list is compared, so a repeated event fails as well as a wrong order: the gem is
    // logged before the reward, and the turtle start comes last.
    EXPECT_EQ(EventNames(run, {"rewarded_turtle", "secret_gem", "turtle"}),
              (std::vector<std::string>{"secret_gem", "rewarded_turtle", "turtle"}));
}

// Takes three gems through the reveal queue. The first opens at once, the second is earned while
// that stone is up and waits (`gems_queued 1`), then takes its place when the panel closes
// (`gems_queued 0`). The third arrives with nothing open or waiting.
TEST(GemRevealTest, GemsTheStoredProgressEarnsAtStartUpAreRevealedOnTheTitlePageAndLogged) {
    // The store leaves out `stage_clear_secret_gem100`, so the game itself has to award that gem
    // from `next_level` 120.
    const ScriptedRun run("start-up-gems");
    // Past stage 100 without its gem, and twelve turtle starts counted: the second gem comes a
    // second after start-up.
    run.Store({{"next_level", 120},
               {"secret_gem_golden_oracle_count", 12},
               {"turtle_tutorial_done", 1},
               {"skip_tutorial_done", 1},
               {"gem_collection_tutorial_done", 1}});
    // BreakTheStone appears twice, once for each start-up gem. The third stone is left unbroken
    // when the script ends.
    const testing::Outcome outcome = run.Play(std::string("expect state MainMenu\n"
                                                          "expect focused_page 1\n"
                                                          "expect gem:stage_clear_secret_gem100 1\n"
                                                          "expect reveal stone\n"
                                                          "wait-seconds 1.5\n"
                                                          "expect gem:secret_gem_golden_oracle 1\n"
                                                          "expect gems_queued 1\n") +
                                                  BreakTheStone +
                                                  "press GemInfoCloseButton\n"
                                                  "wait-seconds 1\n"
                                                  "expect reveal stone\n"
                                                  "expect gems_queued 0\n" +
                                                  BreakTheStone +
                                                  "press GemInfoCloseButton\n"
                                                  "wait-seconds 1\n"
                                                  "expect reveal closed\n"
                                                  // Idle again: a gem of the menus is revealed at once.
                                                  "press CreditsButton\n"
                                                  "wait-seconds 0.5\n"
                                                  "press CreditsCloseButton\n"
                                                  "wait-seconds 0.5\n"
                                                  "expect gem:secret_gem_pelago_crystal 1\n"
                                                  "expect reveal stone\n",
                                              {"--no-ads"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::vector<int> stages;
    for (const nlohmann::json& e : run.Events())
        if (e.value("event", "") == "secret_gem") stages.push_back(e["params"]["stage"]);
    // One event for each gem, all carrying 120, the stored `next_level`, as no stage is played
    // here. The third is logged although its stone was never broken, so the event goes with
    // earning a gem, not with finishing its reveal.
    EXPECT_EQ(stages, (std::vector<int>{120, 120, 120}));
}

}  // namespace
}  // namespace brindle
