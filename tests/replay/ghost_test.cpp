// The ghost of a stage's best run, played alongside the player's run on the real game headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "replay/best_runs.h"
#include "replay/ghost_run.h"
#include "replay/run_recorder.h"
#include "runner/run_taps.h"
#include "state/game_start_data_board.h"
#include "state/ghost_setting.h"
#include "tests/harness/game_harness.h"

namespace brindle {
namespace {

const GhostRun* FindGhost() {
    scene::GameObject* object = scene::SceneManager::Main().Find("Ghost");
    return object != nullptr ? object->GetComponent<GhostRun>() : nullptr;
}

// The runner's place after each frame of an autopilot run on `stage` until it falls or `frames`
// have passed; the run is left then and offered as the stage's best.
std::vector<glm::vec3> PlayAndTrace(GameHarness& h, int stage, int failTile, int frames,
                                    const std::function<void(int frame)>& eachFrame = {},
                                    int lateTurnAt = -1) {
    Autopilot pilot;
    if (failTile >= 0) pilot.FailAtTile(failTile);
    h.LoadRun(stage);
    std::vector<glm::vec3> trace{h.RunnerPosition()};
    if (eachFrame) eachFrame(0);
    for (int frame = 1; frame < frames && !h.GetPlayer().IsDead().Value(); ++frame) {
        if (frame == lateTurnAt) pilot.OffsetNextTurn(0.3f);
        StepWithAutopilot(h, pilot);
        trace.push_back(h.RunnerPosition());
        if (eachFrame) eachFrame(frame);
    }
    h.UnloadRun();
    return trace;
}

// The ghost is the best run again, frame for frame, while the player runs a line of its own (a late
// turn) and on past the ghost's fall; it fades out from there; and the player's run gives what it
// gives with no ghost at all.
TEST(Ghost, RunsTheBestRunFrameForFrameAndChangesNothingOfThePlayersRun) {
    GameHarness h;
    h.SetUp();
    const std::vector<glm::vec3> best = PlayAndTrace(h, 12, 13020, 4000);
    ASSERT_NE(BestRuns::Of(12), nullptr);
    ASSERT_EQ(BestRuns::Of(12)->outcome.deathTile, 13020);
    const int runFrames = static_cast<int>(best.size()) + 200;

    std::vector<GhostPose> poses;
    std::vector<bool> running;
    constexpr int LateTurnAt = 250;
    const std::vector<glm::vec3> player = PlayAndTrace(
        h, 12, -1, runFrames,
        [&](int) {
            const GhostRun* ghost = FindGhost();
            ASSERT_NE(ghost, nullptr);
            poses.push_back(ghost->Pose());
            running.push_back(GhostRun::Running());
        },
        LateTurnAt);
    const RunOutcome withGhost = RunRecorder::LastRun()->outcome;
    ASSERT_EQ(poses.size(), static_cast<std::size_t>(runFrames));
    for (std::size_t i = 0; i < best.size(); ++i) {
        ASSERT_TRUE(poses[i].shown) << "frame " << i;
        ASSERT_LT(glm::distance(poses[i].position, best[i]), 1e-4f) << "frame " << i;
    }
    float apart = 0.0f;
    for (std::size_t i = 0; i < best.size(); ++i) apart = std::max(apart, glm::distance(player[i], best[i]));
    EXPECT_GT(apart, 0.2f) << "the player's run never left the ghost's line";
    EXPECT_TRUE(running[best.size() - 2]);
    EXPECT_FALSE(running[best.size() - 1]);  // its fall
    EXPECT_TRUE(poses[best.size() - 1].dead);
    EXPECT_LT(poses[best.size() + 10].opacity, poses[best.size()].opacity);
    EXPECT_FALSE(poses.back().shown);  // faded out

    GhostSetting::SetOn(false);
    (void)PlayAndTrace(
        h, 12, -1, runFrames, [&](int) { ASSERT_FALSE(FindGhost()->Pose().shown); }, LateTurnAt);
    EXPECT_EQ(RunRecorder::LastRun()->outcome, withGhost);
    GhostSetting::SetOn(true);
    h.TearDown();
}

// The ghost lives on the player's game time: a paused game holds it, a slowed one slows it, and it
// stands between its frames as far as the time banked.
TEST(Ghost, StepsWithThePlayersGameTime) {
    GameHarness h;
    h.SetUp();
    const std::vector<glm::vec3> best = PlayAndTrace(h, 8, -1, 600);
    h.LoadRun(8);
    h.Step(99);  // frame 100 of both runs
    const GhostRun& ghost = *FindGhost();
    ASSERT_LT(glm::distance(ghost.Pose().position, best[99]), 1e-4f);
    core::Clock& clock = core::MainLoop().GetClock();
    clock.SetTimeScale(0.0f);
    h.Step(30);
    EXPECT_LT(glm::distance(ghost.Pose().position, best[99]), 1e-4f);
    clock.SetTimeScale(0.5f);
    h.Step(41);  // 20.5 frames of game time
    EXPECT_LT(glm::distance(ghost.Pose().position, glm::mix(best[119], best[120], 0.5f)), 1e-3f);
    clock.SetTimeScale(1.0f);
    h.UnloadRun();
    h.TearDown();
}

// No ghost without a best run, with the option off, on a stage the tutorial teaches, or while a
// replay plays.
TEST(Ghost, StaysAwayWhereItHasNoPlace) {
    struct Case {
        const char* name;
        int stage;
        std::function<void()> before;
        std::function<void()> after;
    };
    GameHarness h;
    h.SetUp();
    (void)PlayAndTrace(h, 2, -1, 400);
    (void)PlayAndTrace(h, 8, -1, 400);
    ASSERT_NE(BestRuns::Of(2), nullptr);
    const std::vector<std::uint32_t> noTaps;
    const std::vector<Case> cases = {
        {"no best run", 9, [] {}, [] {}},
        {"option off", 8, [] { GhostSetting::SetOn(false); }, [] { GhostSetting::SetOn(true); }},
        {"tutorial stage", 2, [] {}, [] {}},
        {"replay watched", 8, [] { GameStartDataBoard::IsReplay = true; },
         [] { GameStartDataBoard::IsReplay = false; }},
        {"replay played", 8, [&] { RunTaps::SetReplay(noTaps, 100); }, [] { RunTaps::ClearReplay(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        h.LoadRun(c.stage);
        h.Step(60);
        EXPECT_FALSE(GhostRun::Running());
        EXPECT_FALSE(FindGhost()->Pose().shown);
        h.UnloadRun();
        c.after();
    }
    // And one where it has: the same stage with nothing in the way.
    h.LoadRun(8);
    h.Step(60);
    EXPECT_TRUE(GhostRun::Running());
    h.UnloadRun();
    h.TearDown();
}

// Turned off mid-run, it is gone at once.
TEST(Ghost, TurnedOffMidRunIsGoneAtOnce) {
    GameHarness h;
    h.SetUp();
    (void)PlayAndTrace(h, 8, -1, 400);
    h.LoadRun(8);
    h.Step(60);
    ASSERT_TRUE(FindGhost()->Pose().shown);
    GhostSetting::SetOn(false);
    EXPECT_FALSE(GhostRun::Running());
    EXPECT_FALSE(FindGhost()->Pose().shown);
    GhostSetting::SetOn(true);
    h.UnloadRun();
    h.TearDown();
}

}  // namespace
}  // namespace brindle
