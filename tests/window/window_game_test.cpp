// Runs under xvfb-run with software GL: the whole game in a hidden window. One WindowGame per
// process, so CTest runs each case on its own (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ads/ad_network_manager.h"
#include "app/window_game.h"
#include "app/window_size.h"
#include "engine/core/frame_loop.h"
#include "engine/physics/scene_bridge.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_scene_handler.h"
#include "gems/screens/secret_gem_reveal.h"
#include "play/autopilot.h"
#include "runner/player_object.h"
#include "services/analytics/ts_counter.h"
#include "services/platform/credits_button.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/support/temp_directory.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

constexpr int Width = 480, Height = 300;
constexpr float Frame = core::FixedStepDriver::Step;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (data == nullptr) return picture;
    picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("BRINDLE_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(BRINDLE_SOURCE_DIR_FALLBACK);
}

class WindowGameTest : public ::testing::Test {
protected:
    // With no stage the game stays on the title page.
    void Start(std::optional<int> stage, bool rememberSize = false) {
        dataDir = temp.Path();
        std::filesystem::create_directories(dataDir / "save");
        platform::SetDataDirectory(dataDir);
        prefs::ReopenStore();

        WindowGameSettings settings;
        settings.window.width = Width;
        settings.window.height = Height;
        settings.window.hidden = true;
        settings.window.vsync = false;
        settings.window.resizable = false;
        settings.restoreSize = false;
        settings.rememberSize = rememberSize;
        settings.stage = stage;
        game = WindowGame::TryStart(settings);
        ASSERT_NE(game, nullptr) << "no GL 3.3 window; run through xvfb-run";
    }

    void TearDown() override { game.reset(); }

    void Step() {
        game->Frame(Frame);
        game->Present();
    }

    void PressKey(platform::Key key) {
        platform::InputEvent event;
        event.type = platform::InputEventType::KeyDown;
        event.key = key;
        game->Inject(event);
    }

    // Frames until the run's scene is built, then until the wipe has opened on it.
    bool RunUntilRunShows() {
        for (int i = 0; i < 600; ++i) {
            Step();
            if (GameSceneHandler::CheckGamePlaySceneLoaded()) {
                for (int open = 0; open < WipeOpenFrames; ++open) Step();
                return true;
            }
        }
        return false;
    }

    static PlayerObject* Runner() {
        scene::GameObject* object = scene::SceneManager::Main().Find("Runner");
        return object != nullptr ? object->GetComponent<PlayerObject>() : nullptr;
    }

    // BRINDLE_WINDOW_SHOTS keeps the pictures in that folder, to look at.
    Picture Shot(const char* name) {
        const char* keep = std::getenv("BRINDLE_WINDOW_SHOTS");
        const std::filesystem::path path = (keep != nullptr ? std::filesystem::path(keep) : dataDir) / name;
        EXPECT_TRUE(game->Screenshot(path));
        return Load(path);
    }

    // The wipe's 0.35 s, and a frame to spare.
    static constexpr int WipeOpenFrames = 22;

    test_support::TempDirectory temp{"window"};
    std::filesystem::path dataDir;
    std::unique_ptr<WindowGame> game;
};

// Keyboard only: Enter on the title page plays (a new player's first stage), Space taps the run.
TEST_F(WindowGameTest, PlaysAFewSecondsOfARunAndDrawsIt) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    for (int i = 0; i < 30; ++i) Step();  // the title page settles
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::MainMenu);
    PressKey(platform::Key::Enter);
    ASSERT_TRUE(RunUntilRunShows());
    EXPECT_EQ(Level::Current().Value(), 0);
    PlayerObject* runner = Runner();
    ASSERT_NE(runner, nullptr);
    const glm::vec3 start = runner->GetTransform().Position();

    // Taps the way a player would, through the window's own input (Space).
    Autopilot autopilot;
    for (int i = 0; i < 4 * 60; ++i) {
        Autopilot::View view;
        view.player = &runner->Player();
        view.level = Level::Current().Value();
        if (runner->myRigidbody != nullptr) {
            view.position = runner->myRigidbody->Position();
            view.velocity = runner->myRigidbody->Velocity();
        }
        if (autopilot.Decide(view)) PressKey(platform::Key::Space);
        game->Frame(Frame);
        if (i + 1 < 4 * 60) game->Present();
    }
    EXPECT_GT(autopilot.TapsMade(), 0);
    EXPECT_FALSE(runner->Player().IsDead().Value());
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::Playing);
    EXPECT_GT(glm::length(runner->GetTransform().Position() - start), 5.0f);
    EXPECT_GT(game->Renderer().Stats().drawCalls, 0);

    const Picture picture = Shot("smoke.png");
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    std::size_t differing = 0;
    for (std::size_t i = 4; i < picture.rgba.size(); i += 4)
        if (std::memcmp(&picture.rgba[i], &picture.rgba[0], 3) != 0) ++differing;
    // The track, markers and items cover a good share of the screen, not a handful of pixels.
    EXPECT_GT(differing, picture.rgba.size() / 4 / 50);
}

// The rewarded-video stand-in covers the game with its dark overlay; Escape leaves it unrewarded.
TEST_F(WindowGameTest, VideoOverlayIsDrawnAndEscapeLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    for (int i = 0; i < 30; ++i) Step();
    const Picture menu = Shot("menu.png");

    scene::GameObject* ads = scene::SceneManager::Main().Find("Ads");
    ASSERT_NE(ads, nullptr);
    AdNetworkManager* network = ads->GetComponent<AdNetworkManager>();
    ASSERT_NE(network, nullptr);
    network->ShowRewarded("Turtle");
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_NE(network->Video().CurrentPhase(), RewardedVideoStandIn::Phase::Idle);
    const Picture overlay = Shot("overlay.png");
    ASSERT_EQ(overlay.rgba.size(), menu.rgba.size());
    std::size_t changed = 0;
    for (std::size_t p = 0; p < menu.rgba.size(); p += 4)
        if (std::memcmp(&menu.rgba[p], &overlay.rgba[p], 3) != 0) ++changed;
    // Full-screen: most of the title page is covered.
    EXPECT_GT(changed, menu.rgba.size() / 4 / 2);

    PressKey(platform::Key::Escape);
    Step();
    EXPECT_EQ(network->Video().CurrentPhase(), RewardedVideoStandIn::Phase::Idle);
}

// Escape closes an open panel first, and only then leaves what is under it.
TEST_F(WindowGameTest, EscapeClosesTheCreditsPanel) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    scene::GameObject* credits = scene::SceneManager::Main().Find("Menus/MainMenuView");
    ASSERT_NE(credits, nullptr);
    scene::GameObject* button = nullptr;
    auto find = [&](auto&& self, scene::GameObject& o) -> void {
        if (o.Name() == "CreditsButton") button = &o;
        for (std::size_t i = 0; i < o.ChildCount() && !button; ++i) self(self, o.Child(i));
    };
    find(find, *credits);
    ASSERT_NE(button, nullptr);
    button->GetComponent<CreditsButton>()->Open();
    for (int i = 0; i < 30; ++i) Step();
    auto* group =
        scene::SceneManager::Main().Find("Menus/CreditsPanel")->GetComponent<pelago::ui::UIElementGroup>();
    ASSERT_FLOAT_EQ(group->Progress(), 1.0f);
    PressKey(platform::Key::Escape);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FLOAT_EQ(group->Progress(), 0.0f);
}

// A gem found on the title page: Space breaks its stone, Escape closes the window, and the title
// page behind took none of the keys.
TEST_F(WindowGameTest, KeysPlayTheGemRevealOverTheMenus) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    CreditsButton::OnCloseCredits.Invoke();
    scene::GameObject* revealObject = scene::SceneManager::Main().Find("GemReveal");
    ASSERT_NE(revealObject, nullptr);
    const auto* reveal = revealObject->GetComponent<SecretGemAchievementUi>();
    ASSERT_EQ(reveal->CurrentPhase(), SecretGemAchievementUi::Phase::Stone);
    for (int i = 0; i < 60; ++i) Step();
    for (int hit = 0; hit < 4; ++hit) {
        PressKey(hit % 2 == 0 ? platform::Key::Space : platform::Key::Enter);
        for (int i = 0; i < 3; ++i) Step();
    }
    EXPECT_EQ(reveal->CurrentPhase(), SecretGemAchievementUi::Phase::Flash);
    for (int i = 0; i < 150; ++i) Step();
    ASSERT_EQ(reveal->CurrentPhase(), SecretGemAchievementUi::Phase::Info);
    PressKey(platform::Key::Escape);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(reveal->CurrentPhase(), SecretGemAchievementUi::Phase::Closed);
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::MainMenu);
}

// The title page at rest is neither drawn nor swapped; a key that turns the page is drawn at once,
// and a screenshot of a skipped frame still holds the picture.
TEST_F(WindowGameTest, TitlePageAtRestIsNotRedrawn) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    // Let the opening tweens end: at most a few seconds until frames stop being drawn.
    int quiet = 0;
    for (int i = 0; i < 600 && quiet < 30; ++i) {
        game->Frame(Frame);
        quiet = game->Present() ? 0 : quiet + 1;
    }
    ASSERT_EQ(quiet, 30) << "the title page never came to rest";
    const Picture rest = Shot("rest.png");
    std::size_t differing = 0;
    for (std::size_t i = 4; i < rest.rgba.size(); i += 4)
        if (std::memcmp(&rest.rgba[i], &rest.rgba[0], 3) != 0) ++differing;
    EXPECT_GT(differing, rest.rgba.size() / 4 / 50) << "a skipped frame's screenshot is the picture";

    PressKey(platform::Key::Right);
    game->Frame(Frame);
    EXPECT_TRUE(game->Present()) << "the page turn starts in the next frame";
}

// Closing the window is the game's quit: the play time counted so far is stored at once, before
// anything is torn down.
TEST_F(WindowGameTest, ClosingTheWindowStoresThePlayTime) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 120; ++i) Step();
    ASSERT_LT(prefs::Store().GetFloat(TSCounter::Key, 0.0f), 1.0f) << "stored before the quit";
    platform::InputEvent close;
    close.type = platform::InputEventType::Quit;
    game->Inject(close);
    Step();
    EXPECT_TRUE(game->QuitRequested());
    EXPECT_GE(prefs::Store().GetFloat(TSCounter::Key, 0.0f), 1.9f);
}

TEST_F(WindowGameTest, ClosingRemembersTheWindowSize) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt, true));
    Step();
    const platform::Size size = game->GetWindow().WindowSize();
    game.reset();
    EXPECT_EQ(WindowSizeMemory::Load(prefs::Store()), size);
    EXPECT_EQ(size, (platform::Size{Width, Height}));
}

// F11 twice and quit: the size remembered is the windowed one, not the fullscreen one.
TEST_F(WindowGameTest, ClosingAfterFullscreenAndBackRemembersTheWindowedSize) {
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt, true));
    Step();
    for (int press = 0; press < 2; ++press) {
        PressKey(platform::Key::F11);
        for (int frame = 0; frame < 5; ++frame) Step();
    }
    EXPECT_FALSE(game->GetWindow().IsFullscreen());
    game.reset();
    EXPECT_EQ(WindowSizeMemory::Load(prefs::Store()), (platform::Size{Width, Height}));
}

// The first shown frame of stage 0 against a stored picture. llvmpipe rounds the same way run to
// run, but not always across versions: a few pixels may move by an edge, the picture as a whole
// may not.
TEST_F(WindowGameTest, FirstFrameOfStageZeroMatchesTheReference) {
    ASSERT_NO_FATAL_FAILURE(Start(0));
    ASSERT_TRUE(RunUntilRunShows());
    const Picture shot = Shot("stage0.png");
    const std::filesystem::path referencePath = SourceDir() / "tests/window/reference/stage0_first_frame.png";
    if (std::getenv("BRINDLE_UPDATE_REFERENCE") != nullptr) {
        ASSERT_TRUE(game->Screenshot(referencePath));
        GTEST_SKIP() << "reference written to " << referencePath;
    }
    const Picture reference = Load(referencePath);
    ASSERT_EQ(reference.width, Width) << "missing or wrong reference " << referencePath;
    ASSERT_EQ(reference.height, Height);
    ASSERT_EQ(shot.rgba.size(), reference.rgba.size());

    constexpr int PixelTolerance = 40;           // per channel
    constexpr double MaxOffPixelShare = 0.005;   // of all pixels
    constexpr double MaxMeanChannelError = 1.5;  // over every channel of every pixel
    std::size_t off = 0;
    double total = 0.0;
    for (std::size_t p = 0; p < shot.rgba.size(); p += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(shot.rgba[p + c]) - int(reference.rgba[p + c]));
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > PixelTolerance) ++off;
    }
    const double pixels = static_cast<double>(shot.rgba.size() / 4);
    EXPECT_LE(static_cast<double>(off) / pixels, MaxOffPixelShare) << off << " pixels off";
    EXPECT_LE(total / (pixels * 3.0), MaxMeanChannelError);
}

// The picture `brindle --script smoke.script --screenshot` wrote in its window (CTest runs that first):
// a few seconds of a run drawn, not one flat colour.
TEST(ScriptScreenshotTest, ScriptRunInTheWindowLeftADrawnPicture) {
    const char* path = std::getenv("BRINDLE_SCRIPT_SHOT");
    ASSERT_NE(path, nullptr) << "run through CTest, after window-script-run";
    const Picture picture = Load(path);
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    std::size_t differing = 0;
    for (std::size_t i = 4; i < picture.rgba.size(); i += 4)
        if (std::memcmp(&picture.rgba[i], &picture.rgba[0], 3) != 0) ++differing;
    EXPECT_GT(differing, picture.rgba.size() / 4 / 50);
}

}  // namespace
}  // namespace brindle
