#include <string>
#include <utility>

#include "engine/scene/game_object.h"
#include "replay/best_runs.h"
#include "replay/ghost_run.h"
#include "tests/runner/runner_fixture.h"
#include "tests/support/allocation_counter.h"
#include "world/collectibles.h"
#include "world/item_interactor.h"
#include "world/map_generator.h"

namespace brindle::testing {
namespace {

// Within a stage, after two stages of warm-up, the frames of play allocate nothing: taps, turns,
// stepping, removals and their timers reuse what the first stages made. Left out are the frame a
// stage is entered, the background build of the next stage (the generators' work) and pickups
// (the collectibles' and the progress store's).
class SteadyPlay : public RunnerTest {
protected:
    void ExpectNoAllocationOnThirdStage(int stage) {
        h.LoadRun(stage);
        h.Runner().Object().GetComponent<ItemInteractor>()->SetEnabled(false);
        PlayInto(stage + 1);
        PlayInto(stage + 2);
        const GemGenerator& gems = *h.Map().gemGenerator;
        ASSERT_TRUE(
            h.StepPerfectUntil([&] { return !h.Map().IsBuilding() && gems.PendingCount() == 0; }, 2000));

        std::size_t allocations = 0;
        std::string firstAllocation;
        int frames = 0;
        while (!Dead() && frames < 6000) {
            std::size_t inFrame = 0;
            std::string where;
            {
                test_support::CountAllocations scope;
                h.StepPerfect();
                inFrame = scope.Count();
                if (inFrame != 0) where = scope.FirstAllocation();
            }
            if (Level::Current().Value() != stage + 2) break;
            if (firstAllocation.empty()) firstAllocation = std::move(where);
            allocations += inFrame;
            ++frames;
        }
        ASSERT_FALSE(Dead());
        ASSERT_GT(frames, 300);
        EXPECT_EQ(allocations, 0u) << "over " << frames << " frames\n" << firstAllocation;
    }
};

TEST_F(SteadyPlay, PlayWithinAStageAllocatesNothing) {
    ExpectNoAllocationOnThirdStage(0);
}

// The same with the ghost of the stage's best run at the player's side (a run the same way before).
TEST_F(SteadyPlay, PlayWithinAStageAllocatesNothingWithAGhostAlongside) {
    constexpr int Stage = 4;
    h.LoadRun(Stage);
    PlayInto(Stage + 4);
    h.UnloadRun();
    ASSERT_NE(BestRuns::Of(Stage), nullptr);
    ExpectNoAllocationOnThirdStage(Stage);
    EXPECT_TRUE(GhostRun::Running());
}

}  // namespace
}  // namespace brindle::testing
