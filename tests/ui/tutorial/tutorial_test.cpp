#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "runner/player_object.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "track/tap.h"
#include "track/tap_queue.h"
#include "track/tile.h"
#include "track/tile_manager.h"
#include "ui/tutorial/tutorial_manager.h"
#include "ui/tutorial/tutorial_tap_hint.h"

namespace brindle {
namespace {

// The first stages' tutorial in the real game, headless, at fixed frames.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { h.SetUp(); }
    void TearDown() override { h.TearDown(); }

    TutorialManager& Manager() {
        scene::GameObject* object = scene::SceneManager::Main().Find("TutorialManager");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<TutorialManager>();
    }
    static float TimeScale() { return core::MainLoop().GetClock().TimeScale(); }
    static bool Held() { return PlayerObject::HoldInput().Value(); }
    static bool Frozen() { return TutorialManager::WaitingForTap().Value(); }

    // How far ahead of the runner the next expected tap's tile lies.
    float Ahead() {
        const Tap* head = TapQueue::Head().Value();
        const Tile* tile = head ? TileManager::GetTile(head->TileId) : nullptr;
        if (!tile) return -1.0f;
        const glm::vec2 direction(h.GetPlayer().Direction().Value());
        return glm::dot(tile->Position - glm::vec2(h.RunnerPosition()), direction);
    }

    GameHarness h;
};

TEST_F(TutorialTest, StageZeroIgnoresEarlyTapsAndFreezesAtEachTurnUntilTheTap) {
    h.LoadRun(0);
    // Far from the first turn: held, and a tap does nothing.
    ASSERT_TRUE(h.StepUntil([&] { return h.Runner().IsMoving() && Ahead() > 1.0f && Ahead() < 2.0f; }, 600));
    EXPECT_TRUE(Held());
    const Tap* first = TapQueue::Head().Value();
    const glm::ivec2 heading = h.GetPlayer().Direction().Value();
    h.Tap();
    EXPECT_EQ(TapQueue::Head().Value(), first);
    EXPECT_EQ(h.GetPlayer().Direction().Value(), heading);

    // Just before the turn tile time stops and the message shows, however long the player waits.
    ASSERT_TRUE(h.StepUntil([&] { return Frozen(); }, 600));
    EXPECT_LE(Ahead(), TutorialManager::StopDistance);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(Held());
    EXPECT_EQ(Manager().ShownMessage(), TutorialManager::TurnMessage);
    const glm::vec3 frozenAt = h.RunnerPosition();
    h.Step(120);
    EXPECT_EQ(h.RunnerPosition(), frozenAt);
    EXPECT_TRUE(Frozen());

    // The tap turns the runner and the game goes on.
    h.Tap();
    EXPECT_NE(h.GetPlayer().Direction().Value(), heading);
    EXPECT_FALSE(Frozen());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Held());
    EXPECT_EQ(Manager().ShownMessage(), "");

    // The second turn of the stage: the player knows the gesture already.
    ASSERT_TRUE(h.StepUntil([&] { return Frozen(); }, 600));
    EXPECT_EQ(Manager().ShownMessage(), TutorialManager::AgainMessage);
    h.Tap();
    EXPECT_FALSE(h.GetPlayer().IsDead().Value());
}

TEST_F(TutorialTest, EachKindOfTapIsExplainedOnceAStage) {
    h.LoadRun(2);  // a jump, a turn, then a jump again
    const char* expected[] = {TutorialManager::JumpMessage, TutorialManager::TurnMessage,
                              TutorialManager::AgainMessage};
    for (const char* message : expected) {
        ASSERT_TRUE(h.StepUntil([&] { return Frozen(); }, 900)) << message;
        EXPECT_EQ(Manager().ShownMessage(), message);
        h.Tap();
        EXPECT_FALSE(Frozen());
    }
    EXPECT_FALSE(h.GetPlayer().IsDead().Value());
}

TEST_F(TutorialTest, WhileTheGameWaitsTheTapsOwnMarkerStandsOverTheRunner) {
    h.LoadRun(2);  // a jump, then a turn
    auto& hint =
        *scene::SceneManager::Main().Find("Hud/TutorialMessageOverlay")->GetComponent<TutorialTapHint>();
    // Headless runs have no pictures: tell the three apart by their regions.
    hint.leftSprite.uvRect = {0.0f, 0.0f, 0.1f, 0.1f};
    hint.rightSprite.uvRect = {0.2f, 0.0f, 0.3f, 0.1f};
    hint.jumpSprite.uvRect = {0.4f, 0.0f, 0.5f, 0.1f};
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(hint.IsShown()) << i;
        ASSERT_TRUE(h.StepUntil([&] { return Frozen(); }, 900)) << i;
        ASSERT_TRUE(hint.IsShown()) << i;
        const Tap* head = TapQueue::Head().Value();
        const canvas::Sprite& expected = dynamic_cast<const JumpTap*>(head)   ? hint.jumpSprite
                                         : dynamic_cast<const LeftTap*>(head) ? hint.leftSprite
                                                                              : hint.rightSprite;
        EXPECT_EQ(hint.marker->sprite.uvRect, expected.uvRect) << i;
        EXPECT_EQ(i == 0, dynamic_cast<const JumpTap*>(head) != nullptr) << i;
        h.Tap();
        EXPECT_FALSE(hint.IsShown()) << i;
    }
}

TEST_F(TutorialTest, FromStageFourNothingIsHeldOrFrozen) {
    h.LoadRun(4);
    const bool frozeOrHeld = h.StepPerfectUntil([&] { return Held() || Frozen(); }, 1200);
    EXPECT_FALSE(frozeOrHeld);
    EXPECT_FALSE(Manager().Object().ActiveSelf());
}

}  // namespace
}  // namespace brindle
