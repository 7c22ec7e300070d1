/*
 * Drives the turtle item counts, the two game-over buttons and the ad reward handler against a
 * temporary preference store, and checks the texts, sprites and visibility that result. Static
 * calls on TurtleItemManager and Level change the state, and the buttons and the activator are
 * read back afterwards. Because that state is static, the fixture clears it before and after a
 * test body, while the store keeps its contents until a test clears or reopens it.
 * TurtleRewardTest adds an ad network beside the same screen and follows a posted reward through
 * to the item count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_network_manager.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/turtle/skip_button.h"
#include "flow/turtle/turtle_button.h"
#include "flow/turtle/turtle_item_manager.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "player/player.h"
#include "state/level.h"
#include "tests/ads/ads_test_support.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using testing::RunFrames;

// The turtle manager and both buttons on a canvas, as the game-over screen holds them.
class TurtleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        testing::AttachMainLoop();
        Build();
    }
    void TearDown() override {
        testing::UnloadAllScenes();
        Reset();
    }
    static void Reset() {
        Level::Reset();
        TurtleItemManager::Reset();
    }

    // The container is switched off after both buttons are attached but before the first frame, so
    // Build(false) gives the components their first frame under an inactive parent.
    void Build(bool buttonsShown = true) {
        scene::Scene& scene = scene::SceneManager::Main().CreateScene("Turtle");
        scene.CreateObject("Items").AddComponent<TurtleItemManager>();
        scene::GameObject& screen = scene.CreateObject("Screen");
        screen.AddComponent<canvas::Canvas>();
        buttons = &screen.AddChild("Buttons");
        turtleButton = &TurtleButton::Build(*buttons, screen);
        skipButton = &SkipButton::Build(*buttons);
        turtle = turtleButton->Object().GetComponent<TurtleButton>();
        // The two rects differ so that a test can tell from dirtyIndicator which of the sprites is
        // on show.
        turtle->adSprite.uvRect = {0.0f, 0.0f, 0.5f, 0.5f};
        turtle->dirtySprite.uvRect = {0.5f, 0.5f, 1.0f, 1.0f};
        // The activator sits on the screen object, not in the button container, so hiding the
        // container leaves the activator's own object active.
        activator = screen.GetComponent<TurtleButtonActivator>();
        skip = skipButton->Object().GetComponent<SkipButton>();
        buttons->SetActive(buttonsShown);
        RunFrames(1);
    }
    // As if the game started again with what is on disk.
    void Restart() {
        // The old scene goes first, then the static state, then the store is reopened, so that
        // Build can take its values from nowhere but the disk. The fixture's pointers dangle from
        // the unload until Build sets them again.
        testing::UnloadAllScenes();
        Reset();
        store.Reopen();
        Build();
    }

    static void Fall() {
        Player runner;
        runner.Die();
    }
    // ActiveInHierarchy also takes the parents into account, so a button that is unlocked still
    // reads as hidden while its container is off.
    bool TurtleShown() const { return turtleButton->Object().ActiveInHierarchy(); }
    bool SkipShown() const { return skipButton->Object().ActiveInHierarchy(); }

    prefs::testing::TempStore store;
    scene::GameObject* buttons = nullptr;
    canvas::Button* turtleButton = nullptr;
    canvas::Button* skipButton = nullptr;
    TurtleButton* turtle = nullptr;
    TurtleButtonActivator* activator = nullptr;
    SkipButton* skip = nullptr;
};

TEST_F(TurtleTest, AFreshInstallHasThreeItemsAndHidesBothButtons) {
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 3);
    EXPECT_EQ(skip->skipCountText->text, "0/5");
    EXPECT_EQ(skip->skipCountText->color, SkipButton::NotReadyColor);
    EXPECT_FALSE(TurtleShown());
    EXPECT_FALSE(SkipShown());
    // The default of -1 tells a missing key from a stored one: the starting 3 has to be written,
    // not just held in memory.
    EXPECT_EQ(prefs::Store().GetInt(TurtleItemManager::TurtleItemKey, -1), 3);
}

TEST_F(TurtleTest, ItemsAndSkipProgressFollowUseGainAndSkip) {
    // Three uses take the items from 3 to 0 and the skip progress from 0 to 3. At zero the count
    // text goes empty and the indicator changes to the ad sprite.
    for (int i = 0; i < 3; ++i) TurtleItemManager::Use();
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
    EXPECT_EQ(skip->skipCountText->text, "3/5");
    EXPECT_TRUE(SkipShown()) << "visible from the first turtle run on";
    EXPECT_TRUE(turtle->turtleCountText->text.empty());
    EXPECT_EQ(turtle->dirtyIndicator->sprite.uvRect, turtle->adSprite.uvRect);

    TurtleItemManager::Use();  // none left: nothing changes
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
    EXPECT_EQ(TurtleItemManager::UsageAccumulatedCount(), 3);
    EXPECT_FALSE(TurtleItemManager::CanSkip());

    // Two more items spent bring the progress from 3 to 5, the mark at which CanSkip turns true
    // and the text changes colour.
    TurtleItemManager::Gain(2);
    EXPECT_EQ(turtle->turtleCountText->text, "2");
    EXPECT_EQ(turtle->dirtyIndicator->sprite.uvRect, turtle->dirtySprite.uvRect);
    TurtleItemManager::Use();
    TurtleItemManager::Use();
    EXPECT_TRUE(TurtleItemManager::CanSkip());
    EXPECT_EQ(skip->skipCountText->text, "5/5");
    EXPECT_EQ(skip->skipCountText->color, SkipButton::ReadyColor);

    TurtleItemManager::Skip();
    EXPECT_EQ(skip->skipCountText->text, "0/5");
    EXPECT_EQ(skip->skipCountText->color, SkipButton::NotReadyColor);
    EXPECT_TRUE(SkipShown()) << "unlocked for good";
}

TEST_F(TurtleTest, ValuesAndUnlocksSurviveARestart) {
    TurtleItemManager::Use();
    Level::SetCurrentLevel(13);
    // An assertion, because the checks after the restart would prove nothing had the button not
    // been unlocked before it.
    ASSERT_TRUE(TurtleShown());
    Restart();
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 2);
    EXPECT_EQ(TurtleItemManager::UsageAccumulatedCount(), 1);
    EXPECT_TRUE(TurtleShown());
    EXPECT_TRUE(SkipShown());
}

// Each case plants one bad value and starts the manager on it. The counts have a lower bound of 0,
// but the number of uses needed for a skip has 1, so that a player who has spent nothing can't
// skip.
TEST_F(TurtleTest, StoredValuesOutOfRangeAreClampedOnLoadAndWrittenBack) {
    using M = TurtleItemManager;
    struct Case {
        const char* key;
        int stored;
        int loaded;
    };
    const Case cases[] = {
        {M::TurtleItemKey, -4, 0},
        {M::TurtleItemKey, 2147483647, M::MaxStoredCount},
        {M::TurtleItemUsageAccumulatedKey, -1, 0},
        {M::TurtleItemUsageAccumulatedKey, 2147483647, M::MaxStoredCount},
        {M::LeastTurtleItemUsageToSkipKey, 0, 1},
        {M::LeastTurtleItemUsageToSkipKey, -7, 1},
        {M::LeastTurtleItemUsageToSkipKey, 2147483647, M::MaxStoredCount},
    };
    // Stays in scope to the end of the test, so it also covers the extra Build after the loop.
    test_support::ExpectLog outOfRange(core::LogLevel::Warning, "is out of range");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        testing::UnloadAllScenes();
        Reset();
        // Clears what the previous case left, so that the one key set next is the only stored
        // value the new manager finds.
        prefs::Store().DeleteAll();
        prefs::Store().SetInt(c.key, c.stored);
        Build();
        // No case loads as -99, so a key that was not written back fails here.
        EXPECT_EQ(prefs::Store().GetInt(c.key, -99), c.loaded);
        if (std::string(c.key) == M::LeastTurtleItemUsageToSkipKey) {
            EXPECT_FALSE(M::CanSkip()) << "nothing spent, so no skip";
        }
        EXPECT_GE(M::TurtleItemCount(), 0);
        // Adds the largest int to whatever was loaded. The sum must stop at MaxStoredCount, where
        // a plain addition to a positive count would overflow.
        M::Gain(2147483647);
        M::Use();
        EXPECT_LE(M::TurtleItemCount(), M::MaxStoredCount);
        EXPECT_LE(M::UsageAccumulatedCount(), M::MaxStoredCount);
    }
    // No item is shown as a count, never a negative one.
    testing::UnloadAllScenes();
    Reset();
    prefs::Store().SetInt(M::TurtleItemKey, -4);
    Build();
    EXPECT_TRUE(turtle->turtleCountText->text.empty());
}

TEST_F(TurtleTest, WithoutAManagerThereIsNoItem) {
    // Drops the static state while the scene with the old component is still loaded. The static
    // calls must then answer with zero or false, and Gain(4) must leave no items behind.
    TurtleItemManager::Reset();
    EXPECT_FALSE(TurtleItemManager::HasItem());
    EXPECT_FALSE(TurtleItemManager::CanSkip());
    TurtleItemManager::Use();
    TurtleItemManager::Gain(4);
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
}

// The third fall on a stage shows the button and the fourth emphasises it. Moving to another stage
// clears the counter and the emphasis but not the unlock.
TEST_F(TurtleTest, FallsOnOneStageUnlockAndThenEmphasiseTheTurtleButton) {
    Level::SetCurrentLevel(5);
    struct AfterFall {
        bool shown;
        bool emphasized;
    };
    const std::vector<AfterFall> steps = {
        {false, false}, {false, false}, {true, false}, {true, true}, {true, true}};
    int falls = 0;
    for (const AfterFall& step : steps) {
        Fall();
        ++falls;
        SCOPED_TRACE(falls);
        EXPECT_EQ(TurtleShown(), step.shown);
        EXPECT_EQ(activator->IsEmphasized().Value(), step.emphasized);
    }
    Level::SetCurrentLevel(6);
    EXPECT_FALSE(activator->IsEmphasized().Value());
    EXPECT_TRUE(TurtleShown());
    EXPECT_EQ(activator->FallCounter().Value(), 0);
}

TEST_F(TurtleTest, FallsCountWhileTheButtonsAreHidden) {
    // As on the game-over screen before it first comes up: the buttons' container is inactive.
    testing::UnloadAllScenes();
    Reset();
    Build(false);
    Level::SetCurrentLevel(5);
    for (int i = 0; i < 3; ++i) Fall();
    buttons->SetActive(true);
    EXPECT_TRUE(TurtleShown()) << "the third fall unlocks it, even with no screen shown before";
}

// Two falls on stage 5 and two on stage 6 make four in all, yet never three on one stage, so the
// button stays hidden. The fifth is the third on stage 6 and unlocks it.
TEST_F(TurtleTest, AStageChangeBetweenFallsStartsTheCountAgain) {
    Level::SetCurrentLevel(5);
    Fall();
    Fall();
    Level::SetCurrentLevel(6);
    Fall();
    Fall();
    EXPECT_FALSE(TurtleShown());
    Level::SetCurrentLevel(6);  // a restart on the same stage keeps the count
    Fall();
    EXPECT_TRUE(TurtleShown());
}

// The stage alone is enough here, since no fall happens; 12 and 13 pin both sides of the limit.
TEST_F(TurtleTest, ReachingStageThirteenUnlocksTheTurtleButton) {
    Level::SetCurrentLevel(12);
    EXPECT_FALSE(TurtleShown());
    Level::SetCurrentLevel(13);
    EXPECT_TRUE(TurtleShown());
}

// The reward handler beside the real adapter, fed with network reports.
class TurtleRewardTest : public TurtleTest {
protected:
    void SetUp() override {
        TurtleTest::SetUp();
        scene::Scene& scene = scene::SceneManager::Main().CreateScene("Ads");
        scene::GameObject& ads = scene.CreateObject("Ads");
        network = &ads.AddComponent<AdNetworkManager>();
        handler = &ads.AddComponent<TurtleRewardedAdHandler>();
        RunFrames(1);
        // Called by hand after the first frame, which makes the handler ready before a test posts
        // its first reward.
        handler->Initialize();
        rewarded = TurtleRewardedAdHandler::OnRewarded.Subscribe([this] { ++rewards; });
    }
    AdNetworkManager* network = nullptr;
    TurtleRewardedAdHandler* handler = nullptr;
    rx::Subscription rewarded;
    int rewards = 0;
};

// The cases share one manager, so the expected numbers are running totals: 3 + 2 = 5, then two
// ignored placements, then 5 + 1 = 6. The match is case-sensitive, which is why "turtle" earns
// nothing.
TEST_F(TurtleRewardTest, OnlyTheTurtlePlacementCreditsItems) {
    struct Case {
        RewardedPlacement placement;
        int items;
        int rewards;
    };
    const std::vector<Case> cases = {
        {{"Turtle", 2}, 5, 1},
        {{"Skip", 4}, 5, 1},
        {{"turtle", 1}, 5, 1},
        {{"Turtle", 1}, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement.name);
        network->PostReward(c.placement);
        // A posted reward is looked for after a frame has run, not straight after the post.
        RunFrames(1);
        EXPECT_EQ(TurtleItemManager::TurtleItemCount(), c.items);
        EXPECT_EQ(rewards, c.rewards);
    }
}

// SetUp has already initialised the handler once. A second subscription would credit the single
// item twice and give 5 instead of 4.
TEST_F(TurtleRewardTest, InitialisingAgainDoesNotCreditTwice) {
    handler->Initialize();
    network->PostReward({"Turtle", 1});
    RunFrames(1);
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 4);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace brindle
