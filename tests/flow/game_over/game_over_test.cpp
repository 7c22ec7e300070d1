#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_network_manager.h"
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
#include "flow/game_over/game_over_ui.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_button.h"
#include "flow/turtle/turtle_item_manager.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "presentation/camera/bird_eye_cam.h"
#include "progress/level_progress_manager.h"
#include "scenes/boot_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/menus_scene.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/canvas_press.h"
#include "tests/support/temp_directory.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/tutorial/game_over_tutorial_manager.h"

namespace brindle {
namespace {

using State = GameState::State;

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

scene::GameObject* Named(const char* sceneName, const std::string& name) {
    scene::GameObject* found = nullptr;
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
    void SetUp() {
        _context = std::make_unique<engine::Context>();
        _dataDirectory = std::make_unique<test_support::TempDirectory>("game-over");
        platform::SetDataDirectory(_dataDirectory->Path());
        prefs::ReopenStore();
        // A player who has earned the turtle button, so the screen shows it.
        prefs::Store().SetInt(TurtleButtonActivator::ActivatedKey, 1);
        // ... and has seen the spotlights on the screen's buttons, which would cover them.
        prefs::Store().SetInt(GameOverTutorialManager::TurtleTutorialDoneKey, 1);
        prefs::Store().SetInt(GameOverTutorialManager::SkipTutorialDoneKey, 1);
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
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::Playing; }, 2 * Second));
        ASSERT_TRUE(FramesUntil([] { return CurrentState() == State::GameOver; }, 30 * Second));
    }

    static scene::GameObject& Get(const std::string& name) {
        scene::GameObject* o = Named(GameOverSceneName, name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    static bool Shown(const std::string& name) { return Get(name).ActiveInHierarchy(); }

    // A press and release where a player would put the finger, whatever lies on top there.
    static void Click(const std::string& name) {
        test_support::PressCentre(Get(name), [] { Frames(1); });
        Frames(1);
    }

    static RewardedVideoStandIn* Video() {
        scene::GameObject* ads = Scenes().Find("Ads");
        auto* network = ads ? ads->GetComponent<AdNetworkManager>() : nullptr;
        return network ? &network->Video() : nullptr;
    }

    static FocusScrollView& MainView() {
        return *Named(MenusSceneName, "MainMenuView")->GetComponent<FocusScrollView>();
    }

    BootedGame game;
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
    for (const char* name : {"RestartButton", "MainButton", "GameOverGemsButton", "TurtleRestartButton"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_EQ(Get("GameOverStage").GetComponent<canvas::Text>()->text, "Stage 5");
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
    EXPECT_TRUE(log.starts.empty());
    EXPECT_TRUE(ui->InGameOver());
    Click("RestartButton");
    EXPECT_EQ(log.starts, std::vector<int>{FirstUntaughtStage});
    TurtleItemManager::Gain(TurtleItemManager::InitialTurtleItems);
}

struct ReturnCase {
    const char* button;
    int page;
};

class GameOverReturnTest : public GameOverTest, public ::testing::WithParamInterface<ReturnCase> {};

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
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverReturnTest,
                         ::testing::Values(ReturnCase{"MainButton", 1}, ReturnCase{"GameOverGemsButton", 2}),
                         [](const ::testing::TestParamInfo<ReturnCase>& c) {
                             return std::string(c.param.button);
                         });

// Every window shape from tall portrait to wide: on the title page, the stage select and the game
// over screen, every shown button and label lies inside the window.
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

    // The names of the shown buttons and labels under `sceneName` whose screen rectangles leave the
    // window by more than a pixel.
    static std::vector<std::string> OutsideWindow(const char* sceneName) {
        const glm::vec2 window = canvas::Canvas::ScreenSize();
        std::vector<std::string> outside;
        auto walk = [&](auto&& self, scene::GameObject& o, const canvas::Canvas* root,
                        canvas::DisplayMap map) -> void {
            if (!o.ActiveInHierarchy()) return;
            if (const auto* c = o.GetComponent<canvas::Canvas>(); c && !root) root = c;
            const auto* rect = o.GetComponent<canvas::RectTransform>();
            if (rect) map = rect->Map(map);
            const auto* text = o.GetComponent<canvas::Text>();
            const bool shown = o.GetComponent<canvas::Selectable>() || (text && !text->text.empty());
            if (root && rect && shown) {
                const canvas::Rect r = map.Apply(rect->GetRect());
                const glm::vec2 a = root->CanvasToScreen(r.min);
                const glm::vec2 b = root->CanvasToScreen(r.min + r.size);
                const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
                if (lo.x < -1.0f || lo.y < -1.0f || hi.x > window.x + 1.0f || hi.y > window.y + 1.0f)
                    outside.push_back(o.Name());
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i), root, map);
        };
        if (scene::Scene* s = Scenes().FindScene(sceneName))
            for (scene::GameObject* o : s->RootObjects()) walk(walk, *o, nullptr, canvas::DisplayMap{});
        return outside;
    }
};

TEST_P(ScreenFitTest, EveryButtonAndLabelIsInsideTheWindow) {
    const WindowShape shape = GetParam();
    canvas::Canvas::SetScreenSize({shape.width, shape.height});
    for (int page : {1, 2}) {
        MainView().FocusOn(page);
        Frames(Second);
        EXPECT_EQ(OutsideWindow(MenusSceneName), std::vector<std::string>{}) << "menu page " << page;
    }
    FallOn(FirstUntaughtStage);
    Frames(2 * Second);
    ASSERT_TRUE(ui->InGameOver());
    EXPECT_EQ(OutsideWindow(GameOverSceneName), std::vector<std::string>{}) << "game over";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitTest,
                         ::testing::Values(WindowShape{480, 800}, WindowShape{600, 960},
                                           WindowShape{960, 600}, WindowShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& c) {
                             return std::to_string(static_cast<int>(c.param.width)) + "x" +
                                    std::to_string(static_cast<int>(c.param.height));
                         });

}  // namespace
}  // namespace brindle
