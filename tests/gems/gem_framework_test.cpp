/*
 * Checks how found gems are announced, queued, stored and shown, using gems that the test fulfils
 * by hand. Outside play a found gem is revealed at once; during play it waits in the manager's
 * queue until HandleBufferedGemsAsync drains it, with FetchNext standing for a closed info window.
 * Announcements records the order of reveals, with nullptr for an empty queue. The remaining tests
 * cover the flags in the store, the order of first frames and the timing of the on-screen notice.
 */
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/prefs/preference_store.h"
#include "gems/gem_found_ui.h"
#include "gems/service_gems.h"
#include "tests/gems/gem_fixture.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

using State = GameState::State;
using testing::Announcements;
using testing::HandGem;
using testing::RunFrames;
using testing::StartUpFrames;

class GemFramework : public ::testing::Test {
protected:
    testing::GemFixture gems;
};

TEST_F(GemFramework, AGemFoundInTheMenuIsRevealedAtOnceAndClosingItReturnsToIdle) {
    HandGem& gem = gems.AddGem<HandGem>("gem_a");
    SecretGemManager& manager = gems.Manager();
    RunFrames(StartUpFrames);
    // Created after the start-up frames, so it records nothing but what the test itself causes.
    Announcements log;

    gem.Fulfil();
    EXPECT_EQ(log.seen, std::vector<SecretGem*>{&gem});
    EXPECT_EQ(log.buffered, 0);
    EXPECT_TRUE(manager.Buffering()) << "a second gem must wait for this reveal";

    // Closing the window with nothing queued announces nullptr, which is how listeners learn that
    // the reveals are over.
    SecretGemManager::FetchNext();
    EXPECT_EQ(log.seen, (std::vector<SecretGem*>{&gem, nullptr}));
    EXPECT_FALSE(manager.Buffering());
}

// Gems found during play raise the buffered event and stay unseen. The drain reveals the first gem
// as soon as it runs, and each FetchNext reveals the next within the call. The drain task itself
// finishes a frame after the nullptr, since it has to be resumed to notice.
TEST_F(GemFramework, TwoGemsInOneFrameOfPlayAreQueuedAndRevealedInOrderAtGameOver) {
    HandGem& first = gems.AddGem<HandGem>("gem_a");
    HandGem& second = gems.AddGem<HandGem>("gem_b");
    SecretGemManager& manager = gems.Manager();
    RunFrames(StartUpFrames);
    Announcements log;

    GameState::SetState(State::Playing);
    first.Fulfil();
    second.Fulfil();
    first.Fulfil();  // a condition firing again counts once
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(log.buffered, 2);
    EXPECT_EQ(manager.QueuedCount(), 2u);

    GameState::SetState(State::GameOver);
    scene::Task drain = SecretGemManager::HandleBufferedGemsAsync();
    scene::SceneManager::Main().Tasks().Run(drain);
    EXPECT_EQ(log.seen, std::vector<SecretGem*>{&first});
    EXPECT_FALSE(drain.IsDone());
    SecretGemManager::FetchNext();  // the first info window closed
    EXPECT_EQ(log.seen, (std::vector<SecretGem*>{&first, &second}));
    RunFrames(1);
    EXPECT_FALSE(drain.IsDone());
    SecretGemManager::FetchNext();
    EXPECT_EQ(log.seen.back(), nullptr);
    RunFrames(1);
    EXPECT_TRUE(drain.IsDone());
    EXPECT_FALSE(manager.Buffering());
}

// The task is done without a single frame, so a game over with no gems is not held up. The nullptr
// is still sent once.
TEST_F(GemFramework, GameOverWithAnEmptyQueueCompletesWithinTheCall) {
    SecretGemManager& manager = gems.Manager();
    RunFrames(StartUpFrames);
    GameState::SetState(State::Playing);
    Announcements log;
    scene::Task drain = SecretGemManager::HandleBufferedGemsAsync();
    scene::SceneManager::Main().Tasks().Run(drain);
    EXPECT_TRUE(drain.IsDone());
    EXPECT_EQ(log.seen, std::vector<SecretGem*>{nullptr});
    EXPECT_FALSE(manager.Buffering());
}

// Whichever first frame runs first, a gem already earned when it arms is announced.
class EarnedOnFirstFrame : public GemFramework, public ::testing::WithParamInterface<bool> {};

TEST_P(EarnedOnFirstFrame, IsAnnounced) {
    const bool managerFirst = GetParam();
    HandGem* gem = nullptr;
    if (managerFirst) {
        (void)gems.Manager();
        gem = &gems.AddGem<HandGem>("gem_a", true);
    } else {
        gem = &gems.AddGem<HandGem>("gem_a", true);
        (void)gems.Manager();
    }
    // Has to subscribe before the first frames run, because the gem is earned and announced during
    // them.
    Announcements log;
    RunFrames(StartUpFrames);
    EXPECT_EQ(log.seen, std::vector<SecretGem*>{gem});
    EXPECT_EQ(gem->armed, 1);
    EXPECT_EQ(SecretGemManager::SecretGems(), std::vector<SecretGem*>{gem});
}

// Bool() yields false and true, one run for each order of adding the gem and the manager.
INSTANTIATE_TEST_SUITE_P(EitherOrder, EarnedOnFirstFrame, ::testing::Bool());

TEST_F(GemFramework, EveryFlagIsStoredBeforeTheRevealAndSurvivesARestart) {
    HandGem& gem = gems.AddGem<HandGem>("gem_a");
    (void)gems.Manager();
    RunFrames(StartUpFrames);
    // Read inside the callback, since a check after Fulfil could not tell whether the flag was
    // stored before or after the reveal began.
    bool storedWhenAnnounced = false;
    rx::Subscription probe = SecretGemManager::OnGetSecretGem().Subscribe(
        [&](SecretGem*) { storedWhenAnnounced = prefs::Store().GetInt(SecretGemManager::DirtyKey) == 1; });
    gem.Fulfil();
    EXPECT_TRUE(storedWhenAnnounced) << "the manager's flag is set before the reveal starts";
    EXPECT_EQ(prefs::Store().GetInt("gem_a"), 1);
    EXPECT_EQ(prefs::Store().GetInt("secret_gem_dirty_gem_a"), 1);

    probe.Dispose();
    gems.Restart();
    // This gem would collect itself if it armed, so an armed count of 0 and an empty log show that
    // the stored flag alone marked it as collected.
    HandGem& again = gems.AddGem<HandGem>("gem_a", true);
    (void)gems.Manager();
    Announcements log;
    RunFrames(StartUpFrames);
    EXPECT_TRUE(again.HasCollected().Value());
    EXPECT_TRUE(again.Dirty().IsDirty().Value());
    EXPECT_TRUE(SecretGemManager::Dirty().IsDirty().Value());
    EXPECT_EQ(again.armed, 0) << "a collected gem never arms again";
    EXPECT_TRUE(log.seen.empty());
}

// The gem's own flag is stored before it starts, so it doesn't arm and doesn't listen for rewards.
// Otherwise the reward would have written a counter of 1.
TEST_F(GemFramework, ACollectedGemCreatesNoCounter) {
    prefs::Store().SetInt("secret_gem_blue_button", 1);
    gems.AddGem<BlueButton>();
    (void)gems.Manager();
    RunFrames(1);
    AdsManager::OnWatchAds.Invoke();
    EXPECT_FALSE(prefs::Store().HasKey("secret_gem_blue_button_counter"));
}

TEST_F(GemFramework, TheNoticeStaysUpUntilOneAndAHalfSecondsAfterTheLastQueuedGem) {
    HandGem& first = gems.AddGem<HandGem>("gem_a");
    HandGem& second = gems.AddGem<HandGem>("gem_b");
    (void)gems.Manager();
    scene::GameObject& screen = scene::SceneManager::Main().CreateScene("Hud").CreateObject("GemFoundNotice");
    screen.AddComponent<canvas::Canvas>();
    screen.AddComponent<canvas::RectTransform>();
    auto& group = screen.AddComponent<pelago::ui::UIElementGroup>();
    screen.AddComponent<GemFoundUi>().uiElementGroup = &group;
    RunFrames(1);
    GameState::SetState(State::Playing);

    first.Fulfil();
    RunFrames(60);  // one second
    second.Fulfil();
    // Two seconds after the first gem and one after the second. A notice timed from the first
    // alone would have closed at frame 90, so the second gem must have restarted the wait.
    RunFrames(60);
    EXPECT_TRUE(group.IsOn()) << "1 s after the second gem";
    EXPECT_EQ(group.Progress(), 1.0f);
    // 91 frames after the second gem, just past the 90 that make 1.5 seconds. The group is
    // switched off by now, and the next 30 frames give its progress time to run down to 0.
    RunFrames(31);
    EXPECT_FALSE(group.IsOn()) << "past 1.5 s after the second gem";
    RunFrames(30);
    EXPECT_EQ(group.Progress(), 0.0f);
}

}  // namespace
}  // namespace brindle
