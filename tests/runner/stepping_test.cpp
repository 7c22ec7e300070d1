#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "progress/level_progress_manager.h"
#include "runner/death_handler.h"
#include "runner/tile_remover.h"
#include "runner/tile_step_controller.h"
#include "state/game_state.h"
#include "tests/runner/runner_fixture.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace brindle::testing {
namespace {

constexpr double Frame = 1.0 / 60.0;

TEST_F(RunnerTest, NothingIsSteppedOnAndNothingKillsDuringTheBuffer) {
    h.LoadRun(0);
    // Off every tile from the first frame on: only the buffer keeps the runner alive.
    h.NudgeRunner({50.0f, 0.0f});
    h.Step(11);  // 12 frames of 1/60 s make the 0.2 s
    EXPECT_EQ(SteppingOn(), nullptr);
    EXPECT_FALSE(Dead());
    ASSERT_TRUE(h.StepUntil([&] { return Dead(); }, 3));
}

TEST_F(RunnerTest, StandsOnTheStartTileOnceTheBufferIsOver) {
    h.LoadRun(7);
    h.Step(13);
    ASSERT_NE(SteppingOn(), nullptr);
    EXPECT_EQ(SteppingOn()->Id, TileIDDecoder::LevelToId(7));
    EXPECT_FALSE(Dead());
}

struct ClosestCase {
    const char* name;
    std::vector<std::pair<TileType, glm::vec2>> tiles;  // in overlap order
    int expected;                                       // index into tiles, -1 for none
};

TEST(TileStepControllerChoice, StartTileWinsThenNearestThenEarliest) {
    const std::vector<ClosestCase> cases = {
        {"none", {}, -1},
        {"start tile farther than a normal one",
         {{TileType::Normal, {0.4f, 0}}, {TileType::Start, {1.2f, 0}}},
         1},
        {"nearest of normals", {{TileType::Normal, {0.9f, 0}}, {TileType::Empty, {0, 0.3f}}}, 1},
        {"tie goes to the earlier", {{TileType::Normal, {0.5f, 0}}, {TileType::Normal, {-0.5f, 0}}}, 0},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Tile>> owned;
        std::vector<Tile*> tiles;
        for (auto [type, position] : c.tiles) {
            owned.push_back(std::make_unique<Tile>());
            owned.back()->Type = type;
            owned.back()->Position = position;
            tiles.push_back(owned.back().get());
        }
        Tile* expected = c.expected < 0 ? nullptr : tiles[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(TileStepController::FindClosest(tiles, {0.0f, 0.0f}), expected);
    }
}

// The stepping controller alone on an object of a scene of its own, fed overlaps by hand.
class SkipTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        scene::SceneManager::Main().LoadAdditive("SkipTest", [this](scene::Scene& scene) {
            scene::GameObject& runner = scene.CreateObject("SkipRunner");
            auto& playerObject = runner.AddComponent<PlayerObject>();
            stepping = &runner.AddComponent<TileStepController>(playerObject);
            stepping->bufferTime = 0.0f;
            _scene = &scene;
        });
        h.Step(1);
        _skips = TileStepController::OnSkipTile.Subscribe([this] { ++skips; });
    }
    void TearDown() override {
        scene::SceneManager::Main().Unload(*_scene);
        h.Step(1);
        for (int id : _ids) TileManager::Remove(id);
        RunnerTest::TearDown();
    }

    Tile& MakeTile(int id) {
        _ids.push_back(id);
        Tile& tile = TileManager::Get(id, TileType::Normal, {0.0f, static_cast<float>(_ids.size())}, {0, 1});
        tile.Scale = 1.0f;
        return tile;
    }
    void StandOn(Tile& tile) {
        stepping->RemoveOverlap(this);
        stepping->AddOverlap(this, tile);
        h.Step(1);
    }

    TileStepController* stepping = nullptr;
    int skips = 0;

private:
    scene::Scene* _scene = nullptr;
    rx::Subscription _skips;
    std::vector<int> _ids;
};

TEST_F(SkipTest, RaisedOnlyForThreeOrMoreStepsWithinAStage) {
    struct Case {
        int from, to, skips;
    };
    const std::vector<Case> cases = {
        {5010, 5013, 1},  // two tiles jumped over
        {5020, 5022, 0},  // one tile jumped over
        {5030, 5030, 0},  // standing still
        {5080, 6000, 0},  // the last tile of stage 5, then the start of stage 6
        {5001, 6005, 0},  // far apart in order, but in different stages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Tile& from = MakeTile(c.from);
        Tile& to = c.to == c.from ? from : MakeTile(c.to);
        StandOn(from);
        skips = 0;
        StandOn(to);
        EXPECT_EQ(skips, c.skips);
    }
}

TEST_F(RunnerTest, GameOverFollowsTheDeathAfterThreeQuartersOfASecond) {
    h.LoadRun(0);
    RunOntoTrack();
    LevelProgressManager::CollectStar(0, 0);
    h.NudgeRunner({2.0f, 0.0f});
    ASSERT_TRUE(h.StepUntil([&] { return Dead(); }, 2));
    const double diedAt = h.Time();
    const glm::vec3 at = h.RunnerPosition();
    const std::size_t tiles = TileManager::Count();

    ASSERT_TRUE(
        h.StepUntil([] { return GameState::CurrentState().Value() == GameState::State::GameOver; }, 60));
    EXPECT_NEAR(h.Time() - diedAt, 0.75, Frame);
    EXPECT_FALSE(LevelProgressManager::GetRealtimeProgress(0)->Slots()[0].Value());
    // Stopped in the plane, falling along z: first towards the camera, then away.
    EXPECT_FLOAT_EQ(h.RunnerPosition().x, at.x);
    EXPECT_FLOAT_EQ(h.RunnerPosition().y, at.y);
    EXPECT_GT(h.RunnerPosition().z, at.z);
    EXPECT_TRUE(h.Death().IsFalling());

    // Tiles stepped on before the death, due after it, stay for the game-over screen.
    h.Step(5 * 60);
    EXPECT_EQ(TileManager::Count(), tiles);
    EXPECT_EQ(h.Remover().PendingCount(), 0u);

    // Long out of sight, the runner comes to rest, so the picture behind the screen can too.
    const glm::vec3 gone = h.RunnerPosition();
    EXPECT_GT(gone.z - at.z, DeathHandler::FallOutOfSight);
    h.Step(60);
    EXPECT_EQ(h.RunnerPosition(), gone);
}

TEST_F(RunnerTest, FallHopsTowardsTheCameraFirst) {
    h.LoadRun(0);
    RunOntoTrack();
    h.NudgeRunner({2.0f, 0.0f});
    ASSERT_TRUE(h.StepUntil([&] { return Dead(); }, 2));
    const float z0 = h.RunnerPosition().z;
    h.Step(6);
    EXPECT_LT(h.RunnerPosition().z, z0);
    h.Step(40);
    EXPECT_GT(h.RunnerPosition().z, z0);
}

TEST_F(RunnerTest, TilesVanishFourSecondsAfterBeingSteppedOn) {
    h.LoadRun(0);
    RunOntoTrack();
    const int id = SteppingOn()->Id;
    const double steppedAt = h.Time();
    ASSERT_TRUE(h.StepPerfectUntil([&] { return TileManager::GetTile(id) == nullptr || Dead(); }, 400));
    ASSERT_FALSE(Dead());
    EXPECT_NEAR(h.Time() - steppedAt, 4.0, Frame);
}

}  // namespace
}  // namespace brindle::testing
