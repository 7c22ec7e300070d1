// Runs under xvfb-run with software GL: the whole game in a hidden window. One WindowGame per
// process, so CTest runs each case on its own (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ads/ad_network_manager.h"
#include "app/window_game.h"
#include "app/window_size.h"
#include "art/palette.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/physics/scene_bridge.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_scene_handler.h"
#include "gems/screens/secret_gem_reveal.h"
#include "generation/level_gimmick.h"
#include "play/autopilot.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "runner/player_object.h"
#include "services/analytics/ts_counter.h"
#include "services/platform/credits_button.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/support/temp_directory.h"
#include "ui/focus_scroll_view.h"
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
        for (const auto& [key, value] : storedPrefs) prefs::Store().SetInt(key, value);

        WindowGameSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        settings.window.hidden = true;
        settings.window.vsync = false;
        settings.window.resizable = false;
        settings.restoreSize = false;
        settings.rememberSize = rememberSize;
        settings.stage = stage;
        settings.autoplay = autoplay;
        game = WindowGame::TryStart(settings);
        ASSERT_NE(game, nullptr) << "no GL 3.3 window; run through xvfb-run";
    }

    void TearDown() override { game.reset(); }

    void Step() {
        game->Frame(Frame);
        game->Present();
    }

    // As the keyboard gives it, with the key's name (the tap keys go by it).
    void PressKey(platform::Key key) {
        platform::InputEvent event;
        event.type = platform::InputEventType::KeyDown;
        event.key = key;
        if (key == platform::Key::Space) event = platform::KeyDownEvent("space");
        if (key == platform::Key::Enter) event = platform::KeyDownEvent("enter");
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
    // Stored before the game starts, as a player's earlier choices.
    std::vector<std::pair<std::string, int>> storedPrefs;
    bool autoplay = false;
    int width = Width, height = Height;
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

// Pixels of the PLAY button's gold face, also dimmed under a fading cover.
std::size_t GoldPixels(const Picture& picture) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const unsigned char* p = &picture.rgba[i];
        count += p[0] > 40 && p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 30 ? 1 : 0;
    }
    return count;
}

// What start-up shows, frame by frame, until the run (with a stage) or the title (without) is up:
// whether the title's PLAY button showed (even dimmed under the fading loading screen), and whether
// the "Loading" text was still up while the title showed through.
struct StartUpSeen {
    bool title = false;
    bool titleAndLoading = false;
};

class StartUpTest : public WindowGameTest {
protected:
    StartUpSeen Watch(std::optional<int> stage) {
        StartUpSeen seen;
        Start(stage);
        for (int frame = 0; frame < 600 && game != nullptr; ++frame) {
            Step();
            if (stage ? GameSceneHandler::CheckGamePlaySceneLoaded() : game->IsBooted()) break;
            const bool title = GoldPixels(Shot("start.png")) > 200;
            scene::GameObject* loading = scene::SceneManager::Main().Find("Loading/LoadingText");
            seen.title = seen.title || title;
            seen.titleAndLoading = seen.titleAndLoading || (title && loading && loading->ActiveInHierarchy());
        }
        return seen;
    }
};

TEST_F(StartUpTest, AStageAskedForNeverShowsTheTitle) {
    const StartUpSeen seen = Watch(16);
    EXPECT_FALSE(seen.title);
}

TEST_F(StartUpTest, TheLoadingTextIsGoneBeforeTheTitleShowsThrough) {
    const StartUpSeen seen = Watch(std::nullopt);
    EXPECT_TRUE(seen.title);
    EXPECT_FALSE(seen.titleAndLoading);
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
    // Let the opening tweens end and the title page's runner come to rest (it runs for half a
    // minute, drawn in steps, not every frame): then frames stop being drawn.
    int quiet = 0;
    for (int i = 0; i < 40 * 60 && quiet < 30; ++i) {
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
    // A run asked for at start-up begins behind the loading screen: the picture is taken once that
    // has faded away too.
    for (int i = 0; i < 120 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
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

// The relative luminance of an sRGB pixel, as contrast ratios use it.
double Luminance(const unsigned char* rgb) {
    auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// On a stage of every world the track, and the rabbit tiles in that world's colour for them, stand
// out from the ground around them by 3 : 1 or more. The track's pixels are found by drawing the same
// frame again with the tile material turned magenta; the ground is what lies a few pixels outside
// them and did not change. The rabbit tiles are measured on the same pixels, drawn once more with the
// tile material given the rabbit tiles' material colour (both are lit the same way), which puts a
// rabbit tile under every world's light and on every world's ground, not only the farm's. Both sides
// are medians, so the runner, items, decorations and the HUD over either side do not move the figure.
// With the high-contrast track stored, both stand 7 : 1 or more from the ground, and on the worlds
// with rabbit and narrow tiles their marks are drawn.
struct ContrastCase {
    LevelGimmick::Gimmick gimmick;
    bool highContrast;
};

class TrackContrastTest : public WindowGameTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(TrackContrastTest, TilesStandOutFromTheGround) {
    const LevelGimmick::Gimmick gimmick = GetParam().gimmick;
    const bool high = GetParam().highContrast;
    const double least = high ? 7.0 : 3.0;
    int stage = 4;  // past the tutorial stages, which stop for every tap
    while (stage < 500 && LevelGimmick::Get(stage) != gimmick) ++stage;
    ASSERT_LT(stage, 500);
    autoplay = true;
    if (high) storedPrefs.emplace_back("high_contrast", 1);
    ASSERT_NO_FATAL_FAILURE(Start(stage));
    ASSERT_TRUE(RunUntilRunShows());
    for (int i = 0; i < 60; ++i) Step();  // the ground's fade and the camera settle
    const std::string name = std::string(LevelGimmick::Name(gimmick)) + (high ? "_high_contrast" : "");
    const Picture shot = Shot(("track_" + name + ".png").c_str());

    render::Renderer& renderer = game->Renderer();
    render::MaterialDesc* material = renderer.EditMaterial(TileDataDictionary::TileMaterial());
    const render::MaterialDesc* rabbitMaterial =
        renderer.FindMaterial(TileDataDictionary::RabbitTileMaterial());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(rabbitMaterial, nullptr);
    // The same moment drawn again, the track in the rabbit tiles' colour, then in magenta.
    material->SetColor(render::properties::Color(), rabbitMaterial->Find(render::properties::Color())->value);
    game->Frame(0.0f);
    const Picture rabbit = Shot(("track_" + name + "_rabbit.png").c_str());
    game->Present();
    material->SetColor(render::properties::Color(), {1.0f, 0.0f, 1.0f, 1.0f});
    game->Frame(0.0f);
    const Picture marked = Shot(("track_" + name + "_marked.png").c_str());
    game->Present();
    ASSERT_EQ(shot.rgba.size(), marked.rgba.size());
    ASSERT_EQ(shot.rgba.size(), rabbit.rgba.size());

    const int w = shot.width, h = shot.height;
    std::vector<int> distance(static_cast<std::size_t>(w) * h, 1 << 20);
    std::vector<double> track, rabbits;
    std::array<std::vector<double>, 3> trackRgb, rabbitRgb;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* a = &shot.rgba[static_cast<std::size_t>(i) * 4];
        const unsigned char* b = &marked.rgba[static_cast<std::size_t>(i) * 4];
        const unsigned char* r = &rabbit.rgba[static_cast<std::size_t>(i) * 4];
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) {
            distance[static_cast<std::size_t>(i)] = 0;
            track.push_back(Luminance(a));
            rabbits.push_back(Luminance(r));
            for (int c = 0; c < 3; ++c) {
                trackRgb[static_cast<std::size_t>(c)].push_back(a[c]);
                rabbitRgb[static_cast<std::size_t>(c)].push_back(r[c]);
            }
        }
    }
    ASSERT_GT(track.size(), static_cast<std::size_t>(w * h / 50)) << "the track is barely on screen";
    // Chessboard distance to the nearest track pixel, in two passes.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < w * h; ++k) {
            const int i = pass == 0 ? k : w * h - 1 - k;
            const int x = i % w, y = i / w, step = pass == 0 ? -1 : 1;
            auto& d = distance[static_cast<std::size_t>(i)];
            for (int dy : {0, step})
                for (int dx : {-1, 0, 1}) {
                    if (dy == 0 && dx != step) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    d = std::min(d, distance[static_cast<std::size_t>(ny * w + nx)] + 1);
                }
        }
    }
    std::vector<double> ground;
    for (int i = 0; i < w * h; ++i) {
        const int d = distance[static_cast<std::size_t>(i)];
        if (d >= 4 && d <= 16) ground.push_back(Luminance(&shot.rgba[static_cast<std::size_t>(i) * 4]));
    }
    ASSERT_FALSE(ground.empty());
    const double t = Median(track), r = Median(rabbits), g = Median(ground);
    EXPECT_GE(Contrast(t, g), least) << name << " stage " << stage << ": track " << t << ", ground " << g;
    EXPECT_GE(Contrast(r, g), least) << name << " stage " << stage << ": rabbit tile " << r << ", ground "
                                     << g;

    // A rabbit tile reads as one: warm (more red than blue) and of another colour than the track.
    std::array<double, 3> trackColor{}, rabbitColor{};
    for (std::size_t c = 0; c < 3; ++c) {
        trackColor[c] = Median(trackRgb[c]);
        rabbitColor[c] = Median(rabbitRgb[c]);
    }
    const double apart = std::hypot(rabbitColor[0] - trackColor[0], rabbitColor[1] - trackColor[1],
                                    rabbitColor[2] - trackColor[2]);
    EXPECT_GE(rabbitColor[0], rabbitColor[2] + 80.0) << name << ": the rabbit tile is not warm";
    EXPECT_GE(apart, 60.0) << name << ": the rabbit tile looks like the track";

    // The marks of the special tiles: drawn in green over the magenta track, they change pixels of the
    // frame (only they: the frame is drawn again as it was). The first rabbit tile and narrow tiles
    // are in sight, a few tiles ahead, so their marks are small at this size.
    const bool hasMarks =
        gimmick == LevelGimmick::Gimmick::Rabbit || gimmick == LevelGimmick::Gimmick::Narrow;
    if (high && hasMarks) {
        render::MaterialDesc* mark = renderer.EditMaterial(gimmick == LevelGimmick::Gimmick::Rabbit
                                                               ? TileDataDictionary::RabbitMarkMaterial()
                                                               : TileDataDictionary::MarkMaterial());
        ASSERT_NE(mark, nullptr);
        game->Frame(0.0f);
        const Picture before = Shot(("track_" + name + "_before_marks.png").c_str());
        game->Present();
        mark->SetColor(render::properties::Color(), {0.0f, 1.0f, 0.0f, 1.0f});
        game->Frame(0.0f);
        const Picture marks = Shot(("track_" + name + "_marks.png").c_str());
        game->Present();
        int changed = 0;
        for (std::size_t p = 0; p + 3 < marks.rgba.size(); p += 4)
            if (std::abs(marks.rgba[p] - before.rgba[p]) + std::abs(marks.rgba[p + 1] - before.rgba[p + 1]) >
                120)
                ++changed;
        EXPECT_GE(changed, 5) << name << ": no mark in sight";
        std::printf("%s: %d pixels of marks\n", name.c_str(), changed);
    }

    RecordProperty("contrast", std::to_string(Contrast(t, g)));
    RecordProperty("rabbit_contrast", std::to_string(Contrast(r, g)));
    std::printf(
        "%s stage %d: track %.2f : 1, rabbit tile %.2f : 1 (track %.3f, rabbit %.3f, ground %.3f; "
        "rabbit %.0f from the track)\n",
        name.c_str(), stage, Contrast(t, g), Contrast(r, g), t, r, g, apart);
}

std::vector<ContrastCase> ContrastCases() {
    std::vector<ContrastCase> cases;
    for (bool high : {false, true})
        for (LevelGimmick::Gimmick gimmick : art::AllGimmicks) cases.push_back({gimmick, high});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Worlds, TrackContrastTest, ::testing::ValuesIn(ContrastCases()),
                         [](const ::testing::TestParamInfo<ContrastCase>& c) {
                             return std::string(LevelGimmick::Name(c.param.gimmick)) +
                                    (c.param.highContrast ? "HighContrast" : "");
                         });

// In a real window of every shape, the title page's and the stage select's buttons are drawn where
// the canvas lays them out, inside the window: the picture at each one's centre is not the menus'
// backdrop, and the backdrop shows at the window's corners.
struct Shape {
    int width, height;
};

class MenuShapeTest : public WindowGameTest, public ::testing::WithParamInterface<Shape> {
protected:
    static scene::GameObject* Find(const std::string& name) {
        scene::SceneManager& scenes = scene::SceneManager::Main();
        scene::GameObject* found = nullptr;
        auto walk = [&](auto&& self, scene::GameObject& o) -> void {
            if (o.Name() == name && !found) found = &o;
            for (std::size_t i = 0; i < o.ChildCount() && !found; ++i) self(self, o.Child(i));
        };
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
            for (scene::GameObject* root : scenes.SceneAt(i).RootObjects()) walk(walk, *root);
        return found;
    }

    // The object's rect in window pixels (lowest and highest corner), its ancestors' scales included.
    static std::pair<glm::vec2, glm::vec2> ScreenRect(scene::GameObject& object) {
        std::vector<const canvas::RectTransform*> chain;
        const canvas::Canvas* root = nullptr;
        for (scene::GameObject* o = &object; o; o = o->Parent()) {
            if (const auto* rect = o->GetComponent<canvas::RectTransform>()) chain.push_back(rect);
            if (const auto* c = o->GetComponent<canvas::Canvas>()) root = c;
        }
        canvas::DisplayMap map;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) map = (*it)->Map(map);
        const canvas::Rect r = map.Apply(chain.front()->GetRect());
        const glm::vec2 a = root->CanvasToScreen(r.min), b = root->CanvasToScreen(r.min + r.size);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

TEST_P(MenuShapeTest, MenuButtonsAreDrawnInsideTheWindow) {
    width = GetParam().width;
    height = GetParam().height;
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    scene::GameObject* view = Find("MainMenuView");
    ASSERT_NE(view, nullptr);
    struct Page {
        int index;
        std::vector<std::string> buttons;
    };
    const Page pages[] = {
        {1, {"PlayButton", "SoundToggle", "PushToggle", "CreditsButton", "SignInButton", "MenuPageNext"}},
        {2, {"MenuPagePrev", "StagePageNext", "StageButton:0", "StageButton:11"}},
    };
    for (const Page& page : pages) {
        view->GetComponent<FocusScrollView>()->FocusOn(page.index);
        for (int i = 0; i < 60; ++i) Step();
        const std::string name = "menu" + std::to_string(page.index) + "_" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
        const Picture shot = Shot(name.c_str());
        ASSERT_EQ(shot.width, width);
        ASSERT_EQ(shot.height, height);
        auto pixel = [&](int x, int y) { return &shot.rgba[(static_cast<std::size_t>(y) * width + x) * 4]; };
        const unsigned char* backdrop = pixel(1, height / 2);
        auto differs = [&](const unsigned char* p) {
            return std::abs(p[0] - backdrop[0]) + std::abs(p[1] - backdrop[1]) +
                       std::abs(p[2] - backdrop[2]) >
                   40;
        };
        for (const std::string& button : page.buttons) {
            scene::GameObject* object = Find(button);
            ASSERT_NE(object, nullptr) << button;
            const auto [lo, hi] = ScreenRect(*object);
            ASSERT_TRUE(lo.x >= 0.0f && lo.y >= 0.0f && hi.x <= static_cast<float>(width) &&
                        hi.y <= static_cast<float>(height))
                << button << " leaves the window";
            // Something of the button in the middle of its rect (an arrow is a thin stroke).
            int drawn = 0;
            for (int i = 1; i < 10; ++i)
                for (int j = 1; j < 10; ++j) {
                    const glm::vec2 at = lo + (hi - lo) * glm::vec2(0.25f + 0.05f * static_cast<float>(i),
                                                                    0.25f + 0.05f * static_cast<float>(j));
                    drawn += differs(pixel(static_cast<int>(at.x), static_cast<int>(at.y))) ? 1 : 0;
                }
            EXPECT_GT(drawn, 5) << button << " is not drawn on page " << page.index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuShapeTest,
                         ::testing::Values(Shape{480, 800}, Shape{600, 960}, Shape{960, 600},
                                           Shape{2560, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& c) {
                             return std::to_string(c.param.width) + "x" + std::to_string(c.param.height);
                         });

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
