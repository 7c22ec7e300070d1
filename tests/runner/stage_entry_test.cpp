/*
 * Plays the real scenes across the border between two stages and checks what changes there: the
 * order in which listeners hear of the new stage, the stored next stage, the glide back to the
 * start tile's centre, and the trigger's hold on tiles over the seam. The tests load a run one
 * stage early and let the harness play perfectly up to the border. State read just before the
 * crossing is then compared with state in the frames after it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "generation/level_tuning.h"
#include "progress/level_progress_manager.h"
#include "runner/tile_remover.h"
#include "runner/tile_step_controller.h"
#include "tests/runner/runner_fixture.h"
#include "track/tap_queue.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"
#include "world/object_pool.h"
#include "world/start_tile_manager.h"
#include "world/tile_object.h"

namespace brindle::testing {
namespace {

// Every reaction of the frame the runner enters stage 3 from stage 2, as the listeners see it.
TEST_F(RunnerTest, EnteringAStageReactsInTheDocumentedOrder) {
    h.LoadRun(2, /*turtle=*/true);
    ASSERT_TRUE(h.StepPerfectUntil(
        [&] { return SteppingOn() != nullptr && SteppingOn()->Type == TileType::End; }, 12000));
    ASSERT_FALSE(Dead());

    // Declared before probes, so the subscriptions end before the log they write to is destroyed.
    std::vector<std::string> log;
    // Taken on the End tile, ahead of the border, so a higher count later means that a tween has
    // started since.
    const std::size_t tweensBefore = tween::TweenManager::Main().ActiveCount();
    // Each snapshot tells whether an earlier reaction has already happened.
    auto removalScheduled = [&] { return h.Remover().IsScheduled(TileIDDecoder::LevelToId(3)); };
    rx::Lifetime probes;
    // Subscribed after the scene's components, so these run after theirs on the same source.
    h.GetPlayer()
        .TileSteppingOn()
        .Subscribe([&](Tile* const& tile) {
            if (tile != nullptr && tile->Type == TileType::Start) log.push_back("stepped on the start tile");
        })
        .AddTo(probes);
    h.GetPlayer()
        .IsTurtle()
        .Subscribe([&](const bool& turtle) {
            // The run was loaded with the turtle on, so the flag drops to false at the border and
            // gives this probe something to see. Current already reads 3 by then, although the
            // probe on Current itself logs three entries later.
            if (!turtle) {
                log.push_back(std::string("driver installed stage ") +
                              std::to_string(Level::Current().Value()) +
                              (removalScheduled() ? " after the removal was scheduled" : ""));
            }
        })
        .AddTo(probes);
    // Skip(1) drops the value present at subscribing. Without it the log would not be empty and
    // the wait below would end at once.
    h.StartTiles()
        .CurrentStartTile()
        .AsObservable()
        .Skip(1)
        .Subscribe([&](TileObject* const&) { log.push_back("start tiles moved on"); })
        .AddTo(probes);
    TapQueue::Head()
        .AsObservable()
        .Skip(1)
        .Subscribe([&](Tap* const& tap) {
            if (tap != nullptr)
                log.push_back("taps of stage " + std::to_string(tap->LinkedLevel()) + " joined");
        })
        .AddTo(probes);
    Level::Current()
        .AsObservable()
        .Skip(1)
        .Subscribe([&](const int& level) {
            const bool parsed = TileManager::GetTile(TileIDDecoder::LevelToId(level + 1)) != nullptr;
            const bool recentring = tween::TweenManager::Main().ActiveCount() > tweensBefore;
            log.push_back("current stage " + std::to_string(level) + (parsed ? ", next one parsed" : "") +
                          (recentring ? ", re-centring" : ""));
        })
        .AddTo(probes);
    Level::NextLevel()
        .AsObservable()
        .Skip(1)
        .Subscribe([&](const int& next) { log.push_back("next stage " + std::to_string(next)); })
        .AddTo(probes);
    LevelProgressManager::OnLevelClear
        .Subscribe(
            [&](int cleared, int) { log.push_back("stars of stage " + std::to_string(cleared) + " saved"); })
        .AddTo(probes);

    // Ends with the first frame that logs anything, and the whole list is compared right after, so
    // all seven entries must come from that one frame.
    ASSERT_TRUE(h.StepPerfectUntil([&] { return !log.empty(); }, 600));
    const std::vector<std::string> expected = {
        "driver installed stage 3 after the removal was scheduled",
        "start tiles moved on",
        "taps of stage 3 joined",
        "current stage 3, next one parsed, re-centring",
        "next stage 3",
        "stars of stage 2 saved",
        "stepped on the start tile",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(SteppingOn()->Id, TileIDDecoder::LevelToId(3));
}

TEST_F(RunnerTest, ProceedingNeverLowersTheNextStage) {
    // In the test above, entering stage 3 moved the next stage to 3. Here 9 is already reached, so
    // entering stage 4 must leave 9 in place.
    Level::UpdateNextLevel(9);
    h.LoadRun(3);
    PlayInto(4);
    EXPECT_EQ(Level::Current().Value(), 4);
    EXPECT_EQ(Level::NextLevel().Value(), 9);
}

TEST_F(RunnerTest, RecentresOnTheStartTileOverSevenTenthsOfASecond) {
    h.LoadRun(4);  // into stage 5: the tutorial stages freeze the game at their taps
    ASSERT_TRUE(h.StepPerfectUntil(
        [&] { return SteppingOn() != nullptr && SteppingOn()->Type == TileType::End; }, 12000));
    // Running along y keeps x free of the runner's own motion, so the offset in x comes from the
    // nudge and its correction alone.
    ASSERT_EQ(h.GetPlayer().Direction().Value(), glm::ivec2(0, 1));
    h.NudgeRunner({0.3f, 0.0f});
    ASSERT_TRUE(h.StepPerfectUntil([&] { return Level::Current().Value() == 5; }, 600));
    const float startX = SteppingOn()->Position.x;
    const float offAt = h.RunnerPosition().x - startX;
    EXPECT_NEAR(offAt, 0.3f, 0.01f);
    h.Step(21);  // half way
    const float half = h.RunnerPosition().x - startX;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, offAt);
    // Together 42 frames of 1/60 s, the 0.7 s of the glide, after which the offset of 0.3 must be
    // gone.
    h.Step(21);
    EXPECT_NEAR(h.RunnerPosition().x, startX, 1e-4f);
    EXPECT_FALSE(Dead());
}

// The stage with the largest tile scale leaves the widest seam between a start tile's plain 3 x 3
// area and its neighbours; the runner's trigger must still touch a tile in every frame.
TEST_F(RunnerTest, TriggerBridgesTheStartAreaSeamAtTheLargestScale) {
    int widest = 0;
    for (int level = 1; level < 499; ++level) {
        if (ScaleDecider::GetTileScale(TileIDDecoder::LevelToId(level)) >
            ScaleDecider::GetTileScale(TileIDDecoder::LevelToId(widest))) {
            widest = level;
        }
    }
    const float scale = ScaleDecider::GetTileScale(TileIDDecoder::LevelToId(widest));
    ASSERT_GT(scale, 1.1f);

    // Plain 3 x 3 start areas, so the seam is really there.
    scene::GameObject& pool = ObjectPool::Get("Tile")->Object();
    auto plainAreas = [&pool](bool plain) {
        for (std::size_t i = 0; i < pool.ChildCount(); ++i) {
            if (auto* tile = pool.Child(i).GetComponent<TileObject>())
                tile->startAreaFollowsTileScale = !plain;
        }
    };
    plainAreas(true);
    // The flag sits on pooled objects, so it is put back on every way out, including the early
    // return of a failed ASSERT.
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { plainAreas(false); }};

    // Starts one stage before the widest so the runner crosses both seams of its start tile. If
    // stage 0 is the widest, the run starts there and aims for stage 1.
    h.LoadRun(widest > 0 ? widest - 1 : widest);
    h.Step(13);
    int framesWithoutTile = 0;
    const int target = widest > 0 ? widest : widest + 1;
    for (int frame = 0; frame < 20000 && !Dead(); ++frame) {
        h.StepPerfect();
        if (h.Stepping().OverlapCount() == 0) ++framesWithoutTile;
        // Well onto the widest stage's own track, both of its start tile's seams are behind.
        if (Level::Current().Value() == target && SteppingOn()->Type != TileType::Start &&
            TileIDDecoder::GetOrder(SteppingOn()->Id) > 3) {
            break;
        }
    }
    EXPECT_FALSE(Dead());
    EXPECT_EQ(framesWithoutTile, 0);
    EXPECT_EQ(Level::Current().Value(), target);
}

}  // namespace
}  // namespace brindle::testing
