#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/canvas/button.h"
#include "flow/level_flow/boot_loader.h"
#include "flow/level_flow/initial_setup.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "scenes/boot_scene.h"
#include "tests/flow/level_flow/flow_fixture.h"
#include "tests/support/canvas_press.h"
#include "tests/support/log_expectation.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

using testing::FlowTest;
using testing::PlayLog;
using testing::RunFrames;
using testing::WipeClosed;

// Long enough for the wipe to close, the scene to change and the wipe to open again.
constexpr int WipeFrames = 60;

TEST_F(FlowTest, StartGameAnnouncesTheStageThenPlaysItBehindTheWipe) {
    std::vector<GameState::State> stateAtStart;
    rx::Subscription started = GameStarter::OnStartLevel.Subscribe([&](int stage) {
        EXPECT_EQ(stage, 4);
        stateAtStart.push_back(State());
    });
    starter->StartGame(4);
    ASSERT_EQ(stateAtStart.size(), 1u);
    EXPECT_EQ(stateAtStart[0], GameState::State::MainMenu);
    EXPECT_FALSE(GamePlayLoaded());

    RunFrames(WipeFrames);
    EXPECT_EQ(State(), GameState::State::Playing);
    EXPECT_EQ(Level::Current().Value(), 4);
    EXPECT_TRUE(GamePlayLoaded());
    EXPECT_EQ(PlayLog().builtForStage, std::vector<int>{4});
    EXPECT_FALSE(transition->transitionObject->ActiveInHierarchy()) << "the wipe opened again";
}

TEST_F(FlowTest, PlayingWhilePlayingReloadsTheGamePlayScene) {
    starter->StartGame(2);
    RunFrames(WipeFrames);
    ASSERT_EQ(PlayLog().builds, 1);
    // Entering Playing directly bypasses the starter and its wipe, so 3 frames are enough here.
    // Setting the state it already has must still count as an enter, or nothing would reload.
    GameState::SetState(GameState::State::Playing);
    RunFrames(3);
    EXPECT_EQ(PlayLog().unloads, 1);
    EXPECT_EQ(PlayLog().builds, 2);
    EXPECT_EQ(scene::SceneManager::Main().FindScene(GameSceneHandler::GamePlaySceneName) != nullptr, true);
}

// No frame runs between the two enters, so the second finds the first load still pending. It must
// neither queue another build nor unload anything.
TEST_F(FlowTest, TwoEntersOfPlayingBeforeTheSceneStandsBuildItOnce) {
    GameState::SetState(GameState::State::Playing);
    GameState::SetState(GameState::State::Playing);
    RunFrames(3);
    EXPECT_EQ(PlayLog().builds, 1);
    EXPECT_EQ(PlayLog().unloads, 0);
}

TEST_F(FlowTest, ARestartAfterAFallFurtherOnStartsTheStageOfTheFall) {
    starter->StartGame(3);
    RunFrames(WipeFrames);
    // The runner passed two stages, then fell.
    Level::SetCurrentLevel(4);
    // Moving the current stage builds no scene, which is why 4 is missing from the expected builds
    // {3, 5}. The restart passes the stage current at the fall, not the 3 the run began with.
    Level::SetCurrentLevel(5);
    GameState::SetState(GameState::State::GameOver);
    starter->StartGame(Level::Current().Value());
    RunFrames(WipeFrames);
    EXPECT_EQ(State(), GameState::State::Playing);
    EXPECT_EQ(Level::Current().Value(), 5);
    EXPECT_EQ(PlayLog().builtForStage, (std::vector<int>{3, 5}));
    EXPECT_EQ(PlayLog().unloads, 1);
}

// Two starts and one return to the menu make two builds and two unloads, so the wipe log holds
// four entries: the first build, the restart's two changes, and the unload for the menu.
TEST_F(FlowTest, TheWipeCoversEveryChangeOfTheGamePlayScene) {
    starter->StartGame(1);
    RunFrames(WipeFrames);
    starter->StartGame(1);  // restart while playing
    RunFrames(WipeFrames);
    ReturnToMenu();
    RunFrames(WipeFrames);
    EXPECT_EQ(State(), GameState::State::MainMenu);
    EXPECT_FALSE(GamePlayLoaded());
    EXPECT_EQ(PlayLog().builds, 2);
    EXPECT_EQ(PlayLog().unloads, 2);
    for (std::size_t i = 0; i < PlayLog().wipeClosedAtChange.size(); ++i)
        EXPECT_TRUE(PlayLog().wipeClosedAtChange[i]) << "change " << i;
    EXPECT_FALSE(transition->transitionObject->ActiveInHierarchy());
}

TEST_F(FlowTest, TheMenuReportsTheUnloadOnlyWhenThereWasAScene) {
    int unloaded = 0;
    rx::Subscription done =
        GameSceneHandler::OnUnloadingPlayingSceneDone().Subscribe([&](const rx::Unit&) { ++unloaded; });
    // Entering the menu with no run scene loaded must stay silent; the count moves to 1 only after
    // a real run has been unloaded.
    GameState::SetState(GameState::State::MainMenu);
    RunFrames(3);
    EXPECT_EQ(unloaded, 0);
    starter->StartGame(0);
    RunFrames(WipeFrames);
    GameState::SetState(GameState::State::MainMenu);
    RunFrames(3);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(GamePlayLoaded());
}

// The reset registers hold three items, so three runs bring the stock to 0 and the usage count to
// 3. The second and third runs start while already Playing.
TEST_F(FlowTest, ThreeTurtleRunsSpendEveryItem) {
    std::vector<int> turtleStarts;
    rx::Subscription turtle =
        GameStarter::OnStartLevelWithTurtle.Subscribe([&](int s) { turtleStarts.push_back(s); });
    for (int run = 0; run < 3; ++run) {
        starter->StartGameWithTurtle(6);
        EXPECT_TRUE(GameStartDataBoard::IsTurtle);
        GameStartDataBoard::IsTurtle = false;  // as the runner's driver does
        RunFrames(WipeFrames);
    }
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
    EXPECT_EQ(TurtleItemManager::UsageAccumulatedCount(), 3);
    EXPECT_EQ(turtleStarts, (std::vector<int>{6, 6, 6}));

    // No item left: nothing at all.
    const int builds = PlayLog().builds;
    starter->StartGameWithTurtle(6);
    RunFrames(WipeFrames);
    EXPECT_FALSE(GameStartDataBoard::IsTurtle);
    EXPECT_EQ(PlayLog().builds, builds);
    EXPECT_EQ(turtleStarts.size(), 3u);
}

TEST_F(FlowTest, WithoutItemsAWatchedVideoPaysForATurtleRun) {
    // Empties the starting stock and already brings the usage count to 3; the run paid for by the
    // video makes it 4.
    for (int i = 0; i < 3; ++i) TurtleItemManager::Use();
    Level::SetCurrentLevel(8);
    // What the game-over screen does with a turtle press and the reward.
    rx::Subscription rewarded = TurtleRewardedAdHandler::OnRewarded.Subscribe(
        [this] { starter->StartGameWithTurtle(Level::Current().Value()); });
    ASSERT_FALSE(TurtleItemManager::HasItem());
    AdsManager::Rewarded(TurtleRewardedAdHandler::TurtlePlacement);
    test_support::PressCentre(network->overlay->watchButton->Object());
    // The run starts only when the reward arrives, so the wait for the video comes on top of the
    // wipe's frames.
    RunFrames(180 + WipeFrames);
    EXPECT_EQ(State(), GameState::State::Playing);
    EXPECT_EQ(Level::Current().Value(), 8);
    EXPECT_TRUE(GameStartDataBoard::IsTurtle);
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0) << "the earned item was spent on the run";
    EXPECT_EQ(TurtleItemManager::UsageAccumulatedCount(), 4);
}

// One row sets the frontier stage (next), the stage being played (current) and the turtle uses so
// far, then gives the outcome. With 7, 7 and 5 uses the frontier moves to 8, stage 8 starts and
// the count drops to 0. With 7, 3 and 5 the player is behind the frontier, so stage 7 merely
// starts and the 5 uses are kept.
struct SkipCase {
    const char* name;
    int next;
    int current;
    int accumulated;
    int expectNext;
    int expectStart;  // -1: no run starts
    int expectAccumulated;
    bool expectSkipEvent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class SkipLevelTest : public FlowTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevelTest, ClearsTheFrontierOnlyWithEnoughProgressAndStartsIt) {
    const SkipCase& c = GetParam();
    Level::UpdateNextLevel(c.next);
    Level::SetCurrentLevel(c.current);
    // Gaining first keeps the stock ahead of the uses: the 7 uses of the largest case exceed the
    // three starting items.
    TurtleItemManager::Gain(c.accumulated);
    for (int i = 0; i < c.accumulated; ++i) TurtleItemManager::Use();
    std::vector<int> skipped;
    rx::Subscription skip = GameStarter::OnSkipLevel.Subscribe([&](int s) { skipped.push_back(s); });

    starter->SkipLevel();
    RunFrames(WipeFrames);
    EXPECT_EQ(Level::NextLevel().Value(), c.expectNext);
    EXPECT_EQ(TurtleItemManager::UsageAccumulatedCount(), c.expectAccumulated);
    // The event carries the stage that was skipped, not the one started next: 7 in the first case,
    // although 8 is then played.
    EXPECT_EQ(skipped, c.expectSkipEvent ? std::vector<int>{c.next} : std::vector<int>{});
    if (c.expectStart < 0) {
        EXPECT_EQ(State(), GameState::State::MainMenu);
        EXPECT_EQ(PlayLog().builds, 0);
    } else {
        EXPECT_EQ(State(), GameState::State::Playing);
        EXPECT_EQ(PlayLog().builtForStage, std::vector<int>{c.expectStart});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipLevelTest,
                         ::testing::Values(SkipCase{"FrontierAtFiveOfFive", 7, 7, 5, 8, 8, 0, true},
                                           SkipCase{"FrontierAtFourOfFive", 7, 7, 4, 7, -1, 4, false},
                                           SkipCase{"OlderStageAtFourOfFive", 7, 3, 4, 7, 7, 4, false},
                                           SkipCase{"OlderStageKeepsFiveOfFive", 7, 3, 5, 7, 7, 5, false},
                                           SkipCase{"SurplusIsNotKept", 7, 7, 7, 8, 8, 0, true},
                                           // Every stage cleared: the last one is played again.
                                           SkipCase{"LastStage", 499, 499, 5, 500, 499, 0, true}),
                         [](const ::testing::TestParamInfo<SkipCase>& param) {
                             // GoogleTest needs these names to be unique and free of spaces and
                             // punctuation, as they become part of the test's name.
                             return std::string(param.param.name);
                         });

class NoAdsFlowTest : public FlowTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, which copies the flag into
    // the ads configuration before loading the persistent scene. A change in the test body would
    // come too late.
    NoAdsFlowTest() { adsAvailable = false; }
};

TEST_F(NoAdsFlowTest, NoVideoIsEverReadyAndTheRequestFails) {
    for (int i = 0; i < 3; ++i) TurtleItemManager::Use();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    int failed = 0;
    rx::Subscription failures = ads->OnRewardedAdsFailed().Subscribe([&](const rx::Unit&) { ++failed; });
    EXPECT_FALSE(ads->IsRewardedAdsReady(TurtleRewardedAdHandler::TurtlePlacement));
    AdsManager::Rewarded(TurtleRewardedAdHandler::TurtlePlacement);
    // As long as the wait in the watched-video test (180 + 60), so a video or reward that wrongly
    // started would have time to show.
    RunFrames(240);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(network->overlay->Object().ActiveInHierarchy());
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
    EXPECT_EQ(State(), GameState::State::MainMenu);
}

// Boot, over frames: which scene appears and goes in which frame.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        testing::AttachMainLoop();
        scene::SceneManager& scenes = scene::SceneManager::Main();
        // "NotInThisBuild" is deliberately not registered, so that the boot test can ask for a
        // scene that does not exist.
        for (const char* name : {"ChunkA", "ChunkB1", "ChunkB2", CacheSceneName}) {
            scenes.Register(name, [this, name](scene::Scene&) { Record(std::string("load ") + name); });
        }
    }
    void TearDown() override {
        testing::UnloadAllScenes();
        GameState::Reset();
    }

    void Record(std::string what) { events.push_back({what, core::MainLoop().GetClock().FrameCount()}); }
    bool Loaded(const char* name) const { return scene::SceneManager::Main().IsLoaded(name); }

    struct Event {
        std::string what;
        std::int64_t frame;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

TEST_F(BootTest, ChunksInOrderThenTheCacheThenTheLoadingScreenFadesAndTheBootSceneGoes) {
    int enters = 0;
    rx::Subscription menu =
        GameState::OnStateEnter(GameState::State::MainMenu).Subscribe([&](GameState::State) { ++enters; });
    scene::SceneManager& scenes = scene::SceneManager::Main();
    test_support::ExpectLog unknown(core::LogLevel::Warning, "no scene registered as \"NotInThisBuild\"");
    // The unknown scene sits between two known ones to show that it costs a warning but does not
    // stop ChunkB2 from loading.
    std::vector<SceneChunk> chunks = {{{"ChunkA"}}, {{"ChunkB1", "NotInThisBuild", "ChunkB2"}}};
    (void)scenes.LoadAdditive(BootSceneName, [chunks](scene::Scene& s) { BuildBootScene(s, chunks); });

    const std::int64_t start = core::MainLoop().GetClock().FrameCount();
    RunFrames(1);  // the boot scene stands; its loader starts and asks for the first chunk
    auto* group = scenes.Find("Loading")->GetComponent<pelago::ui::UIElementGroup>();
    EXPECT_FLOAT_EQ(group->Progress(), 1.0f);
    EXPECT_EQ(InitialSetup::TargetFrameRate(), InitialSetup::GameFrameRate);
    RunFrames(4);
    // Chunks load one per frame, and the scenes of one chunk share a frame: A in the second, both
    // Bs in the third, the cache in the fourth. The vector comparison also rules out extra or
    // repeated loads.
    const std::vector<Event> expected = {
        {"load ChunkA", start + 2},
        {"load ChunkB1", start + 3},
        {"load ChunkB2", start + 3},
        {"load Cache", start + 4},
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(Loaded(CacheSceneName)) << "unloaded at once";
    EXPECT_TRUE(Loaded("ChunkA"));
    EXPECT_TRUE(Loaded(BootSceneName));
    EXPECT_LT(group->Progress(), 1.0f);

    // This makes 34 frames since the request. The group has faded to 0 but the boot scene still
    // stands; it goes within the next two frames, while the chunk scenes stay.
    RunFrames(29);
    EXPECT_FLOAT_EQ(group->Progress(), 0.0f);
    EXPECT_TRUE(Loaded(BootSceneName));
    RunFrames(2);
    EXPECT_FALSE(Loaded(BootSceneName));
    EXPECT_TRUE(Loaded("ChunkB2"));
    EXPECT_EQ(enters, 0) << "the game starts in MainMenu without an enter event";
}

}  // namespace
}  // namespace brindle
