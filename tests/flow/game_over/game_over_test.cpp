#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_network_manager.h"
#include "ads/ads_overlay.h"
#include "engine/audio/audio_system.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/rect_transform.h"
#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "engine/vcam/target_group.h"
#include "flow/game_over/game_over_ui.h"
#include "flow/level_flow/game_starter.h"
#include "flow/pause/run_pause.h"
#include "flow/turtle/skip_button.h"
#include "flow/turtle/turtle_button.h"
#include "flow/turtle/turtle_item_manager.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "gems/screens/gem_collection.h"
#include "gems/secret_gem.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "presentation/camera/bird_eye_cam.h"
#include "presentation/camera/level_bird_eye_cam.h"
#include "progress/level_progress_manager.h"
#include "scenes/boot_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gems_scene.h"
#include "scenes/menus_scene.h"
#include "scenes/persistent_flow.h"
#include "state/game_speed_setting.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/canvas_press.h"
#include "tests/support/temp_directory.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/side_shake.h"
#include "ui/tutorial/game_over_tutorial_manager.h"
#include "world/map_generator.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

using State = GameState::State;

// Counted in frames of the fixed step, so 20 * Second means 1200 frames.
constexpr int Second = 60;

scene::SceneManager& Scenes() {
    return scene::SceneManager::Main();
}
void Frames(int n) {
    core::FixedStepDriver(core::MainLoop()).Run(n);
}
bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    return core::FixedStepDriver(core::MainLoop()).RunUntil(done, maxFrames);
}
State CurrentState() {
    return GameState::CurrentState().Value();
}

// Searches depth first and returns the first match, or null when the scene is not loaded or has no
// such object. Active state is not looked at, so hidden buttons are found too, which Shown relies
// on.
scene::GameObject* Named(const char* sceneName, const std::string& name) {
    scene::GameObject* found = nullptr;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto walk = [&](auto&& self, scene::GameObject& o) -> void {
        if (o.Name() == name && !found) found = &o;
        for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
    };
    if (scene::Scene* s = Scenes().FindScene(sceneName))
        for (scene::GameObject* root : s->RootObjects()) walk(walk, *root);
    return found;
}

// The whole game booted headless for each test, in an engine context of its own, as the script mode
// boots it, so no test sees what another left behind in whatever order they run.
class BootedGame {
public:
    static constexpr const char* EarnedGemKey = "secret_gem_pelago_crystal";

    // False: the spotlights still to come, as for a player who has not seen them.
    bool spotlightsSeen = true;
    // True: a player who has also earned the skip button and found a gem, so every spotlight is due.
    bool everythingEarned = false;

    void SetUp() {
        _context = std::make_unique<engine::Context>();
        _dataDirectory = std::make_unique<test_support::TempDirectory>("game-over");
        platform::SetDataDirectory(_dataDirectory->Path());
        prefs::ReopenStore();
        // A player who has earned the turtle button, so the screen shows it.
        prefs::Store().SetInt(TurtleButtonActivator::ActivatedKey, 1);
        // ... and has seen the spotlights on the screen's buttons, which would cover them.
        const int seen = spotlightsSeen ? 1 : 0;
        prefs::Store().SetInt(GameOverTutorialManager::TurtleTutorialDoneKey, seen);
        prefs::Store().SetInt(GameOverTutorialManager::SkipTutorialDoneKey, seen);
        prefs::Store().SetInt(GameOverTutorialManager::GemCollectionTutorialDoneKey, seen);
        if (everythingEarned) {
            prefs::Store().SetInt(SkipButtonActivator::ActivatedKey, 1);
            prefs::Store().SetInt(EarnedGemKey, 1);
        }
        AdsConfiguration::Deployment() = AdsConfiguration{};
        AdsConfiguration::Deployment().adsAvailable = true;
        canvas::Canvas::SetScreenSize({960.0f, 600.0f});
        _pump = core::MainLoop().AddHook(core::FramePhase::Timers, [](const core::Clock&) {
            LevelProgressManager::SaveFileIO::PumpCompletions();
        });
        RegisterStartupScenes(Scenes(), nullptr);
        (void)Scenes().LoadAdditive(BootSceneName);
        ASSERT_TRUE(FramesUntil(
            [] { return !Scenes().IsLoaded(BootSceneName) && Scenes().IsLoaded(GameOverSceneName); },
            20 * Second));
    }

    void TearDown() {
        std::vector<scene::Scene*> loaded;
        for (std::size_t i = 0; i < Scenes().SceneCount(); ++i) loaded.push_back(&Scenes().SceneAt(i));
        for (scene::Scene* s : loaded) (void)Scenes().Unload(*s);
        Frames(2);
        LevelProgressManager::SaveFileIO::WaitForSaves();
        _pump.Dispose();
        _context.reset();
        _dataDirectory.reset();
    }

private:
    std::unique_ptr<engine::Context> _context;
    std::unique_ptr<test_support::TempDirectory> _dataDirectory;
    rx::Subscription _pump;
};

class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.SetUp();
        if (HasFatalFailure()) return;
        ui = Named(GameOverSceneName, "GameOver")->GetComponent<GameOverUI>();
        starter = Scenes().Find("GameFlow")->GetComponent<GameStarter>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(starter, nullptr);
    }

    void TearDown() override {
        ui->handleBufferedGems = nullptr;
        if (CurrentState() != State::MainMenu) {
            if (RewardedVideoStandIn* v = Video()) v->Close();
            ui->ReturnToMainAndFocusOn(1);
            if (CurrentState() == State::Playing) GameState::SetState(State::MainMenu);
        }
        Frames(2 * Second);
        EXPECT_EQ(CurrentState(), State::MainMenu);
        BirdEyeCam::TurnOffBirdEye();
        game.TearDown();
    }

    // The first stage without the tutorial, which would wait for the tap instead of letting it fall.
    static constexpr int FirstUntaughtStage = 4;

    // A run on `stage` that nobody taps: the runner falls at its first turn.
    static void FallOn(int stage) {
        starter->StartGame(stage);
        // Waiting for Playing first tells a run that never started from one that never fell.
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::GameOver; }, 30 * Second));
    }

    static scene::GameObject& Get(const std::string& name) {
        scene::GameObject* o = Named(GameOverSceneName, name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    // Takes the parents into account, so a button under a hidden parent counts as not shown.
    static bool Shown(const std::string& name) { return Get(name).ActiveInHierarchy(); }

    // A press and release where a player would put the finger, whatever lies on top there.
    static void Click(const std::string& name) {
        test_support::PressCentre(Get(name), [] { Frames(1); });
        Frames(1);
    }

    // Null when the ads object or its network component is missing, which TearDown has to allow
    // for.
    static RewardedVideoStandIn* Video() {
        scene::GameObject* ads = Scenes().Find("Ads");
        auto* network = ads ? ads->GetComponent<AdNetworkManager>() : nullptr;
        return network ? &network->Video() : nullptr;
    }

    static FocusScrollView& MainView() {
        return *Named(MenusSceneName, "MainMenuView")->GetComponent<FocusScrollView>();
    }

    BootedGame game;
    // Static so that FallOn, a static helper, can use the starter; SetUp refreshes both pointers.
    inline static GameOverUI* ui = nullptr;
    inline static GameStarter* starter = nullptr;
};

// Counts every start of a run while alive.
struct StartLog {
    std::vector<int> starts;
    std::vector<int> turtleStarts;
    rx::Subscription a = GameStarter::OnStartLevel.Subscribe([this](int s) { starts.push_back(s); });
    rx::Subscription b =
        GameStarter::OnStartLevelWithTurtle.Subscribe([this](int s) { turtleStarts.push_back(s); });
};

TEST_F(GameOverTest, PressesDuringTheGemRevealDoNothingAndTheButtonsComeAfterIt) {
    // Two gems revealed one after the other, 40 frames each.
    int revealsDone = 0;
    ui->handleBufferedGems = [&revealsDone]() -> scene::Task {
        for (int gem = 0; gem < 2; ++gem) {
            co_await scene::WaitFrames(40);
            ++revealsDone;
        }
    };
    FallOn(FirstUntaughtStage);
    StartLog log;
    Frames(30);
    ASSERT_EQ(revealsDone, 0);
    EXPECT_FALSE(Shown("RestartButton"));
    EXPECT_FALSE(Shown("BirdEyeButton"));
    // Straight at the component too: nothing the screen does may act before the reveal is over.
    ui->Restart();
    ui->Main();
    ui->ToggleBirdEye();
    Frames(40);
    ASSERT_EQ(revealsDone, 1);
    EXPECT_FALSE(ui->InGameOver());
    EXPECT_FALSE(Shown("MainButton"));

    Frames(45);
    ASSERT_EQ(revealsDone, 2);
    EXPECT_TRUE(ui->InGameOver());
    EXPECT_TRUE(Shown("BirdEyeButton"));
    Frames(Second / 2);
    for (const char* name : {"RestartButton", "MainButton", "TurtleRestartButton"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_FALSE(Shown("GameOverGemsButton")) << "no gem is found yet: nothing to see";
    EXPECT_EQ(Get("GameOverStage").GetComponent<canvas::Text>()->text, "Stage 5");
    // The stage stays in sight under the screen's dim.
    const float dim = Get("GameOverBackdrop").GetComponent<canvas::Image>()->color.a;
    EXPECT_GT(dim, 0.3f);
    EXPECT_LT(dim, 0.8f);
    EXPECT_TRUE(log.starts.empty());
    EXPECT_FALSE(BirdEyeCam::BirdEyeOn().Value());
    EXPECT_EQ(CurrentState(), State::GameOver);
}

TEST_F(GameOverTest, RestartAfterAFallOnALaterStageStartsThatStageOnceOnly) {
    // The autopilot plays stages 10 and 11 and misses the first tap of 12.
    GameHarness runner;  // only for its view of the runner; the game is booted above
    Autopilot autopilot;
    autopilot.MissFirstTapOfStage(12);
    starter->StartGame(10);
    ASSERT_TRUE(
        FramesUntil([] { return CurrentState() == State::Playing && Scenes().Find("Runner"); }, 2 * Second));
    for (int frame = 0; frame < 240 * Second && CurrentState() != State::GameOver; ++frame)
        StepWithAutopilot(runner, autopilot);
    ASSERT_EQ(CurrentState(), State::GameOver);
    ASSERT_EQ(Level::Current().Value(), 12);
    Frames(Second);

    StartLog log;
    EXPECT_EQ(Get("GameOverStage").GetComponent<canvas::Text>()->text, "Stage 13");
    Click("RestartButton");
    Click("RestartButton");  // the wipe is closing: a second press is ignored
    EXPECT_EQ(log.starts, std::vector<int>{12});
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
    EXPECT_EQ(Level::Current().Value(), 12);
    Frames(Second);
    EXPECT_FALSE(Shown("RestartButton"));
    EXPECT_EQ(log.starts, std::vector<int>{12});
}

TEST_F(GameOverTest, BirdEyeTwiceBringsTheButtonsBackAndLeavingTurnsItOff) {
    FallOn(FirstUntaughtStage);
    Frames(Second);
    Click("BirdEyeButton");
    EXPECT_TRUE(BirdEyeCam::BirdEyeOn().Value());
    Frames(Second / 2);
    EXPECT_FALSE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("BirdEyeButton"));
    EXPECT_TRUE(ui->InGameOver());

    Click("BirdEyeButton");
    EXPECT_FALSE(BirdEyeCam::BirdEyeOn().Value());
    Frames(Second / 2);
    EXPECT_TRUE(Shown("RestartButton"));

    // Left with the view on: it is off again, and so is the screen.
    Click("BirdEyeButton");
    ASSERT_TRUE(BirdEyeCam::BirdEyeOn().Value());
    GameState::SetState(State::Playing);
    EXPECT_FALSE(BirdEyeCam::BirdEyeOn().Value());
    EXPECT_FALSE(Shown("BirdEyeButton"));
    EXPECT_FALSE(ui->InGameOver());
}

TEST_F(GameOverTest, TheBirdEyeViewFramesTheWholeStageFromItsStartToItsEnd) {
    for (const glm::vec2 screen : {glm::vec2(960.0f, 600.0f), glm::vec2(480.0f, 800.0f)}) {
        canvas::Canvas::SetScreenSize(screen);
        const int stage = 16;  // turns left and right, wider than the start tiles' circles
        FallOn(stage);
        Frames(Second);
        Click("BirdEyeButton");
        Frames(2);
        auto& level = *Named("GamePlay", "Level Target Group")->GetComponent<LevelBirdEyeCam>();
        auto& group = *Named("GamePlay", "Level Target Group")->GetComponent<vcam::TargetGroup>();
        const auto& map = *Named("GamePlay", "Map")->GetComponent<MapGenerator>();
        ASSERT_GT(level.StageRadius(), 0.0f);
        const glm::vec3 centre = group.Centre();
        const float radius = group.Radius();
        const float aspect = screen.x / screen.y;
        // Every tile of the stage still on the track lies inside the framed height, and inside the
        // width the window's shape leaves; the last one is the next start tile, the stage's end.
        int framed = 0;
        for (int order = 0; order < 1000; ++order) {
            const TileObject* tile = map.GetTileObject(stage * 1000 + order);
            if (!tile) continue;
            const glm::vec3 at = tile->GetTransform().Position();
            EXPECT_LE(std::abs(at.y - centre.y), radius) << order;
            EXPECT_LE(std::abs(at.x - centre.x), radius * std::min(1.0f, aspect)) << order;
            ++framed;
        }
        EXPECT_GT(framed, 20);
        // The camera stands over the middle, not over the runner.
        const glm::vec3 camera = Named("GamePlay", "Bird Eye VCam")->GetTransform().Position();
        EXPECT_NEAR(camera.x, centre.x, 0.01f);
        EXPECT_NEAR(camera.y, centre.y, 0.01f);
        Click("BirdEyeButton");
        EXPECT_EQ(level.StageRadius(), 0.0f);
        Click("RestartButton");
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
        GameState::SetState(State::MainMenu);
        Frames(Second);
    }
    canvas::Canvas::SetScreenSize({960.0f, 600.0f});
}

TEST_F(GameOverTest, TheResumeCountdownWaitsForThePanelToGoAndStandsOnItsDarkDisc) {
    starter->StartGame(FirstUntaughtStage);
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
    Frames(Second / 2);
    auto* pause = Named(GamePlaySceneName, "PausePanel")->GetComponent<RunPause>();
    ASSERT_TRUE(pause->Pause());
    Frames(Second / 2);
    pause->Resume();
    Frames(2);
    EXPECT_EQ(pause->CountdownShown(), "3");
    EXPECT_FALSE(pause->countdownText->Object().ActiveInHierarchy()) << "drawn over the fading panel";
    Frames(Second / 4);
    EXPECT_EQ(pause->CountdownShown(), "3");
    EXPECT_TRUE(pause->countdownText->Object().ActiveInHierarchy());
    ASSERT_NE(pause->countdownPlate, nullptr);
    EXPECT_TRUE(pause->countdownPlate->Object().ActiveInHierarchy());
    // Not white: the track is cream.
    EXPECT_LT(pause->countdownText->color.b, 0.5f);
    ASSERT_TRUE(
        FramesUntil([pause] { return pause->CurrentPhase() == RunPause::Phase::Running; }, 2 * Second));
    EXPECT_FALSE(pause->countdownPlate->Object().ActiveInHierarchy());
}

TEST_F(GameOverTest, TurtleRestartWithoutItemsStartsATurtleRunOnTheSameStageAfterTheVideo) {
    while (TurtleItemManager::HasItem()) TurtleItemManager::Use();
    FallOn(FirstUntaughtStage);
    Frames(Second);
    StartLog log;
    Click("TurtleRestartButton");
    RewardedVideoStandIn* video = Video();
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->CurrentPhase(), RewardedVideoStandIn::Phase::Offered);
    EXPECT_TRUE(ui->InGameOver()) << "the screen stays while the video is offered";
    EXPECT_TRUE(log.starts.empty());

    video->Watch();
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 30 * Second));
    EXPECT_EQ(log.turtleStarts, std::vector<int>{FirstUntaughtStage});
    EXPECT_EQ(log.starts, std::vector<int>{FirstUntaughtStage});
    EXPECT_EQ(Level::Current().Value(), FirstUntaughtStage);
    EXPECT_TRUE(GameStartDataBoard::IsTurtle);
    // The reward paid one item, the run spent it.
    EXPECT_EQ(TurtleItemManager::TurtleItemCount(), 0);
    TurtleItemManager::Gain(TurtleItemManager::InitialTurtleItems);
}

TEST_F(GameOverTest, ARewardThatLeavesNoItemKeepsTheScreenLive) {
    while (TurtleItemManager::HasItem()) TurtleItemManager::Use();
    FallOn(FirstUntaughtStage);
    Frames(Second);
    StartLog log;
    TurtleRewardedAdHandler::OnRewarded.Invoke();  // as a video paying 0 items reports it
    Frames(2);                                     // a reward is acted upon on the next frame
    EXPECT_TRUE(log.starts.empty());
    EXPECT_TRUE(ui->InGameOver());
    Click("RestartButton");
    EXPECT_EQ(log.starts, std::vector<int>{FirstUntaughtStage});
    TurtleItemManager::Gain(TurtleItemManager::InitialTurtleItems);
}

// A player who has earned the skip button (and seen its spotlight).
class SkipGameOverTest : public GameOverTest {
protected:
    void SetUp() override {
        game.everythingEarned = true;
        GameOverTest::SetUp();
    }
};

TEST_F(SkipGameOverTest, ASkipNotYetEarnedLooksItAndAPressSaysWhatEarnsOneWithoutStartingARun) {
    std::vector<std::string> heard;
    audio::AudioSystem::Main().SetPlayListener(
        [&heard](const audio::PlayEvent& e) { heard.push_back(e.clip.Name()); });
    struct Case {
        int turtleRuns;
        bool onFrontier;  // the fall was on the first stage not yet cleared
        bool earned;
        bool slowed = false;  // at a reduced game speed, where turtle runs count for nothing
    };
    // In order of the turtle runs, which only grow.
    for (const Case c : {Case{1, true, false}, Case{1, false, true}, Case{4, true, false},
                         Case{4, true, false, true}, Case{5, true, true}}) {
        GameSpeedSetting::SetPercent(c.slowed ? 70 : 100);
        while (TurtleItemManager::UsageAccumulatedCount() < c.turtleRuns) {
            TurtleItemManager::Gain(1);
            TurtleItemManager::Use();
        }
        Level::UpdateNextLevel(FirstUntaughtStage + 1);
        const int frontier = Level::NextLevel().Value();
        FallOn(c.onFrontier ? frontier : frontier - 1);
        Frames(Second);
        const std::string label =
            std::to_string(c.turtleRuns) + (c.onFrontier ? " on the frontier" : " before it");
        ASSERT_TRUE(Shown("SkipButton")) << label;
        auto& skip = *Get("SkipButton").GetComponent<SkipButton>();
        EXPECT_EQ(SkipButton::IsEarned(), c.earned) << label;
        // The face keeps its orange only when a press skips; its progress stays as readable.
        const glm::vec4 face = skip.faceImage->color;
        const float spread = std::max({face.r, face.g, face.b}) - std::min({face.r, face.g, face.b});
        if (c.earned)
            EXPECT_GT(spread, 0.6f) << label;
        else
            EXPECT_LT(spread, 0.3f) << label;
        EXPECT_EQ(skip.skipCountText->text, std::to_string(c.turtleRuns) + "/5") << label;
        EXPECT_GT(skip.skipCountText->color.r, 0.6f) << label;

        StartLog log;
        heard.clear();
        Click("SkipButton");
        if (c.earned) {
            EXPECT_EQ(log.starts.size(), 1u) << label;
            EXPECT_EQ(std::count(heard.begin(), heard.end(), "click"), 1) << label;
            EXPECT_FALSE(skip.IsNoticeShown()) << label;
            ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second)) << label;
            GameState::SetState(State::MainMenu);
            Frames(Second);
            continue;
        }
        EXPECT_TRUE(log.starts.empty()) << label;
        EXPECT_EQ(CurrentState(), State::GameOver) << label;
        EXPECT_EQ(heard, std::vector<std::string>{"locked"}) << label;
        EXPECT_TRUE(skip.shake->IsShaking()) << label;
        EXPECT_EQ(skip.captionText->text, "5 slow runs earn a skip\n" + std::to_string(c.turtleRuns) +
                                              (c.slowed ? " of 5, full speed only" : " of 5 done"))
            << label;
        Frames(3 * Second);
        EXPECT_FALSE(skip.shake->IsShaking()) << label;
        EXPECT_EQ(skip.captionText->text, SkipButton::Caption) << label;
        Click("RestartButton");
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second)) << label;
        GameState::SetState(State::MainMenu);
        Frames(Second);
    }
    audio::AudioSystem::Main().SetPlayListener(nullptr);
}

struct ReturnCase {
    const char* button;
    int page;
    bool collection;  // the gem collection opens over the page (a gem is found first)
};

class GameOverReturnTest : public GameOverTest, public ::testing::WithParamInterface<ReturnCase> {
protected:
    void SetUp() override {
        game.everythingEarned = GetParam().collection;
        GameOverTest::SetUp();
    }
};

TEST_P(GameOverReturnTest, GoesToItsMainMenuPageBehindTheWipe) {
    FallOn(FirstUntaughtStage);
    Frames(Second);
    Click(GetParam().button);
    Click("RestartButton");  // already leaving: ignored
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::MainMenu; }, 2 * Second));
    Frames(Second);
    EXPECT_FALSE(Scenes().IsLoaded("GamePlay")) << "the run is unloaded";
    EXPECT_EQ(MainView().FocusingIndex().Value(), GetParam().page);
    EXPECT_FALSE(Scenes().Find("Transition/TransitionOverlay")->ActiveInHierarchy())
        << "the wipe opened again";
    EXPECT_FALSE(Shown("MainButton"));
    EXPECT_EQ(CurrentState(), State::MainMenu);
    EXPECT_EQ(Named(GemsSceneName, "GemCollectionView")->ActiveInHierarchy(), GetParam().collection);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverReturnTest,
                         ::testing::Values(ReturnCase{"MainButton", 1, false},
                                           ReturnCase{"GameOverGemsButton", 2, true}),
                         [](const ::testing::TestParamInfo<ReturnCase>& c) {
                             return std::string(c.param.button);
                         });

// Every window shape from tall portrait to wide, on every screen: each shown button and label lies
// inside the window, and none overlaps another (a label inside its own button is part of it). A
// panel or overlay is checked on its own, as it covers what lies under it.
struct WindowShape {
    float width, height;
    friend void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << " x " << s.height; }
};

class ScreenFitTest : public GameOverTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    void TearDown() override {
        canvas::Canvas::SetScreenSize({960.0f, 600.0f});
        GameOverTest::TearDown();
    }

    struct Shown {
        std::string name;
        const scene::GameObject* object;
        glm::vec2 lo, hi;
        bool button;
    };

    // The least height of a button a finger can hit, in window pixels.
    static constexpr float FingerHeight = 44.0f;

    static bool IsAncestor(const scene::GameObject* a, const scene::GameObject* b) {
        for (const scene::GameObject* o = b->Parent(); o; o = o->Parent())
            if (o == a) return true;
        return false;
    }

    // The shown buttons and labels under `root` (a scene's roots when `root` is null, of `sceneName`),
    // with their screen rectangles.
    static std::vector<Shown> Collect(const char* sceneName, scene::GameObject* root) {
        std::vector<Shown> shown;
        auto walk = [&](auto&& self, scene::GameObject& o, const canvas::Canvas* canvasRoot,
                        canvas::DisplayMap map) -> void {
            if (!o.ActiveInHierarchy()) return;
            if (const auto* c = o.GetComponent<canvas::Canvas>(); c && !canvasRoot) canvasRoot = c;
            const auto* rect = o.GetComponent<canvas::RectTransform>();
            if (rect) map = rect->Map(map);
            const auto* text = o.GetComponent<canvas::Text>();
            const auto* selectable = o.GetComponent<canvas::Selectable>();
            const bool visible = (selectable && selectable->Enabled()) ||
                                 (text && text->Enabled() && !text->text.empty() && text->color.a > 0.05f);
            if (canvasRoot && rect && visible) {
                const canvas::Rect r = map.Apply(rect->GetRect());
                const glm::vec2 a = canvasRoot->CanvasToScreen(r.min);
                const glm::vec2 b = canvasRoot->CanvasToScreen(r.min + r.size);
                shown.push_back(
                    {o.Name(), &o, glm::min(a, b), glm::max(a, b), selectable && selectable->Enabled()});
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i), canvasRoot, map);
        };
        // A root below the canvas starts with its ancestors' canvas and scales.
        auto start = [&](scene::GameObject& o) {
            std::vector<const scene::GameObject*> chain;
            for (const scene::GameObject* p = o.Parent(); p; p = p->Parent()) chain.push_back(p);
            const canvas::Canvas* canvasRoot = nullptr;
            canvas::DisplayMap map;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (const auto* c = (*it)->GetComponent<canvas::Canvas>(); c && !canvasRoot) canvasRoot = c;
                if (const auto* rect = (*it)->GetComponent<canvas::RectTransform>()) map = rect->Map(map);
            }
            walk(walk, o, canvasRoot, map);
        };
        if (root) {
            start(*root);
        } else if (scene::Scene* s = Scenes().FindScene(sceneName)) {
            for (scene::GameObject* o : s->RootObjects()) start(*o);
        }
        return shown;
    }

    // "X outside" for every element leaving the window by more than a pixel, "X N px high" for every
    // button lower than a finger, "X over Y" for every two that share more than a pixel each way.
    static std::vector<std::string> Problems(const std::vector<Shown>& shown) {
        const glm::vec2 window = canvas::Canvas::ScreenSize();
        std::vector<std::string> problems;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& a = shown[i];
            if (a.lo.x < -1.0f || a.lo.y < -1.0f || a.hi.x > window.x + 1.0f || a.hi.y > window.y + 1.0f)
                problems.push_back(a.name + " outside");
            if (a.button && a.hi.y - a.lo.y < FingerHeight - 0.5f)
                problems.push_back(a.name + " " + std::to_string(static_cast<int>(a.hi.y - a.lo.y)) +
                                   " px high");
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& b = shown[j];
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                const glm::vec2 overlap = glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
                if (overlap.x > 1.0f && overlap.y > 1.0f) problems.push_back(a.name + " over " + b.name);
            }
        }
        return problems;
    }

    static std::vector<std::string> ProblemsOfScene(const char* sceneName) {
        const std::vector<Shown> shown = Collect(sceneName, nullptr);
        if (shown.empty()) return {std::string("nothing shown in ") + sceneName};
        return Problems(shown);
    }
    static std::vector<std::string> ProblemsUnder(const char* sceneName, const std::string& name) {
        scene::GameObject* root = Named(sceneName, name);
        if (!root) return {"no " + name};
        const std::vector<Shown> shown = Collect(sceneName, root);
        if (shown.empty()) return {"nothing shown under " + name};
        return Problems(shown);
    }

    static void OpenGroup(const char* sceneName, const std::string& name) {
        scene::GameObject* o = Named(sceneName, name);
        ASSERT_NE(o, nullptr) << name;
        auto* group = o->GetComponent<pelago::ui::UIElementGroup>();
        ASSERT_NE(group, nullptr) << name;
        group->TurnOn(0.1f);
        Frames(Second);
    }
    static void CloseGroup(const char* sceneName, const std::string& name) {
        Named(sceneName, name)->GetComponent<pelago::ui::UIElementGroup>()->TurnOff(0.1f);
        Frames(Second);
    }
};

TEST_P(ScreenFitTest, EveryButtonAndLabelIsInsideTheWindowAndClearOfTheOthers) {
    const WindowShape shape = GetParam();
    canvas::Canvas::SetScreenSize({shape.width, shape.height});
    using Problems = std::vector<std::string>;
    for (int page : {1, 2}) {
        MainView().FocusOn(page);
        Frames(Second);
        EXPECT_EQ(ProblemsOfScene(MenusSceneName), Problems{}) << "menu page " << page;
    }
    MainView().FocusOn(1);
    Frames(Second);
    // Signed in, the leaderboards and sign-out buttons take the sign-in button's corner.
    test_support::PressCentre(*Named(MenusSceneName, "SignInButton"), [] { Frames(1); });
    Frames(2 * Second);
    ASSERT_TRUE(Named(MenusSceneName, "SignOutButton")->ActiveInHierarchy());
    EXPECT_FALSE(Named(MenusSceneName, "SignInButton")->ActiveInHierarchy());
    EXPECT_EQ(ProblemsOfScene(MenusSceneName), Problems{}) << "title page signed in";
    OpenGroup(MenusSceneName, "LeaderboardPanel");
    EXPECT_EQ(ProblemsUnder(MenusSceneName, "LeaderboardPanel"), Problems{}) << "leaderboards";
    CloseGroup(MenusSceneName, "LeaderboardPanel");
    // Closing the credits finds a gem: its reveal, the stone and then the gem.
    OpenGroup(MenusSceneName, "CreditsPanel");
    EXPECT_EQ(ProblemsUnder(MenusSceneName, "CreditsPanel"), Problems{}) << "credits";
    test_support::PressCentre(*Named(MenusSceneName, "CreditsCloseButton"), [] { Frames(1); });
    Frames(Second);
    EXPECT_EQ(ProblemsUnder(GemsSceneName, "GemReveal"), Problems{}) << "gem stone";
    for (int hit = 0; hit < 4; ++hit) {
        test_support::PressCentre(*Named(GemsSceneName, "GemStone"), [] { Frames(1); });
        Frames(6);
    }
    Frames(2 * Second);
    EXPECT_EQ(ProblemsUnder(GemsSceneName, "GemReveal"), Problems{}) << "gem found";
    test_support::PressCentre(*Named(GemsSceneName, "GemInfoCloseButton"), [] { Frames(1); });
    Frames(Second);
    OpenGroup(GemsSceneName, "GemCollectionGroup");
    EXPECT_EQ(ProblemsUnder(GemsSceneName, "GemCollection"), Problems{}) << "gem collection";
    // The detail window of a hidden gem and of the one found, on the last page.
    auto* loader = Named(GemsSceneName, "GemPages")->GetComponent<GemCollectionViewLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_FALSE(loader->Buttons().empty());
    for (GemButton* gem : {loader->Buttons().front(), loader->Buttons().back()}) {
        ASSERT_TRUE(loader->FocusOnPageOf(*gem->Gem()));
        Frames(Second);
        test_support::PressCentre(gem->Object(), [] { Frames(1); });
        Frames(Second);
        EXPECT_EQ(ProblemsUnder(GemsSceneName, "GemDetailWindow"), Problems{})
            << "detail of " << gem->Gem()->Object().Name();
        test_support::PressCentre(*Named(GemsSceneName, "GemDetailCloseButton"), [] { Frames(1); });
        Frames(Second);
    }
    CloseGroup(GemsSceneName, "GemCollectionGroup");

    starter->StartGame(FirstUntaughtStage);
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
    Frames(Second / 2);
    auto* pause = Named(GamePlaySceneName, "PausePanel")->GetComponent<RunPause>();
    ASSERT_TRUE(pause->Pause());
    Frames(Second);
    EXPECT_EQ(ProblemsUnder(GamePlaySceneName, "PausePanel"), Problems{}) << "pause";
    pause->Restart();
    ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::GameOver; }, 30 * Second));
    Frames(2 * Second);
    ASSERT_TRUE(ui->InGameOver());
    EXPECT_EQ(ProblemsOfScene(GameOverSceneName), Problems{}) << "game over";
    // The try's lines (what went wrong, attempt, percent, best) are up, so that check covered them.
    const std::vector<Shown> gameOver = Collect(GameOverSceneName, nullptr);
    for (const char* line : {"GameOverReason", "GameOverAttempt", "GameOverProgress", "GameOverBest"}) {
        EXPECT_TRUE(std::any_of(gameOver.begin(), gameOver.end(), [&](const Shown& s) {
            return s.name == line;
        })) << line;
    }
    OpenGroup(GameOverSceneName, "RatingWindow");
    EXPECT_EQ(ProblemsUnder(GameOverSceneName, "RatingWindow"), Problems{}) << "rating";
    CloseGroup(GameOverSceneName, "RatingWindow");

    ASSERT_NE(Video(), nullptr);
    ASSERT_TRUE(Video()->ShowRewardedVideo("turtle"));
    Frames(Second);
    EXPECT_EQ(ProblemsUnder(PersistentFlowSceneName, AdsOverlay::RootName), Problems{}) << "video";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitTest,
                         ::testing::Values(WindowShape{480, 800}, WindowShape{600, 960},
                                           WindowShape{960, 600}, WindowShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& c) {
                             return std::to_string(static_cast<int>(c.param.width)) + "x" +
                                    std::to_string(static_cast<int>(c.param.height));
                         });

// The spotlights over the game-over screen and the gem collection: their explanations and close
// buttons on screen and clear of each other at every shape.
class SpotlightFitTest : public ScreenFitTest {
protected:
    void SetUp() override {
        game.spotlightsSeen = false;
        ScreenFitTest::SetUp();
    }
};

TEST_P(SpotlightFitTest, SpotlightsFitEveryShape) {
    const WindowShape shape = GetParam();
    canvas::Canvas::SetScreenSize({shape.width, shape.height});
    using List = std::vector<std::string>;
    FallOn(FirstUntaughtStage);
    Frames(2 * Second);
    ASSERT_TRUE(GameOverTest::Shown("TurtleTutorialPanel"));
    // The overlay holds the spotlit button while it shows.
    EXPECT_TRUE(IsAncestor(Named(GameOverSceneName, "TutorialOverlay"),
                           Named(GameOverSceneName, "TurtleRestartButton")));
    const std::vector<Shown> spotlight =
        Collect(GameOverSceneName, Named(GameOverSceneName, "TutorialOverlay"));
    EXPECT_EQ(Problems(spotlight), List{}) << "turtle spotlight";
    Click("TutorialCloseButton");
    Frames(Second);

    // A gem found (closing the credits), its reveal through, then the collection's first-gem spotlight.
    ui->ReturnToMainAndFocusOn(1);
    Frames(2 * Second);
    OpenGroup(MenusSceneName, "CreditsPanel");
    test_support::PressCentre(*Named(MenusSceneName, "CreditsCloseButton"), [] { Frames(1); });
    Frames(Second);
    for (int hit = 0; hit < 4; ++hit) {
        test_support::PressCentre(*Named(GemsSceneName, "GemStone"), [] { Frames(1); });
        Frames(6);
    }
    Frames(2 * Second);
    test_support::PressCentre(*Named(GemsSceneName, "GemInfoCloseButton"), [] { Frames(1); });
    Frames(Second);
    OpenGroup(GemsSceneName, "GemCollectionGroup");
    Frames(Second);
    EXPECT_EQ(ProblemsUnder(GemsSceneName, "GemCollection"), List{}) << "first-gem spotlight";
}

// With the skip button earned and a gem found too, the first game over spotlights the turtle, the
// skip and the Gems buttons one after another.
class EverySpotlightFitTest : public ScreenFitTest {
protected:
    void SetUp() override {
        game.spotlightsSeen = false;
        game.everythingEarned = true;
        ScreenFitTest::SetUp();
    }
};

TEST_P(EverySpotlightFitTest, TurtleSkipAndGemsSpotlightsFitEveryShape) {
    const WindowShape shape = GetParam();
    canvas::Canvas::SetScreenSize({shape.width, shape.height});
    FallOn(FirstUntaughtStage);
    Frames(2 * Second);
    scene::GameObject* overlay = Named(GameOverSceneName, "TutorialOverlay");
    // The overlay holds the spotlit button while it shows, and gives it back when closed: by its OK
    // button, or for the Gems button by the spotlit button itself (which also does what it does).
    struct Spotlight {
        const char* button;
        const char* closedBy;
    };
    for (const Spotlight& s : {Spotlight{"TurtleRestartButton", "TutorialCloseButton"},
                               Spotlight{"SkipButton", "TutorialCloseButton"},
                               Spotlight{"GameOverGemsButton", "GameOverGemsButton"}}) {
        ASSERT_TRUE(IsAncestor(overlay, Named(GameOverSceneName, s.button))) << s.button;
        EXPECT_EQ(Problems(Collect(GameOverSceneName, overlay)), std::vector<std::string>{}) << s.button;
        Click(s.closedBy);
        Frames(Second);
        EXPECT_FALSE(IsAncestor(overlay, Named(GameOverSceneName, s.button))) << s.button;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EverySpotlightFitTest,
                         ::testing::Values(WindowShape{480, 800}, WindowShape{600, 960},
                                           WindowShape{960, 600}, WindowShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& c) {
                             return std::to_string(static_cast<int>(c.param.width)) + "x" +
                                    std::to_string(static_cast<int>(c.param.height));
                         });

INSTANTIATE_TEST_SUITE_P(Shapes, SpotlightFitTest,
                         ::testing::Values(WindowShape{480, 800}, WindowShape{600, 960},
                                           WindowShape{960, 600}, WindowShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& c) {
                             return std::to_string(static_cast<int>(c.param.width)) + "x" +
                                    std::to_string(static_cast<int>(c.param.height));
                         });

}  // namespace
}  // namespace brindle
