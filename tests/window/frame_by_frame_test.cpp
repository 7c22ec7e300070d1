// The moments a player sees most, checked on every frame in a hidden window at the four window shapes
// a player is likely to use: what moves must stay where it belongs while it moves, not only at rest.
// Runs under its own Xvfb server with software GL, one case per process (see CMakeLists.txt).
#include "engine/render/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/script_runner.h"
#include "app/window_game.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "runner/player_object.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/support/canvas_press.h"
#include "tests/support/temp_directory.h"
#include "track/tile.h"
#include "ui/hud/clear_text.h"

namespace brindle {
namespace {

constexpr float Frame = core::FixedStepDriver::Step;

struct Shape {
    int width, height;
};

// A rect: key's value, in window pixels from the top-left corner.
struct ScreenBox {
    float x = 0, y = 0, w = 0, h = 0;

    bool Holds(const ScreenBox& inner, float slack = 1.0f) const {
        return inner.x >= x - slack && inner.y >= y - slack && inner.x + inner.w <= x + w + slack &&
               inner.y + inner.h <= y + h + slack;
    }
    bool Holds(glm::vec2 p, float slack) const {
        return p.x >= x - slack && p.y >= y - slack && p.x <= x + w + slack && p.y <= y + h + slack;
    }
};

std::optional<ScreenBox> RectOf(const std::string& name) {
    const std::string value = ScriptRunner::Value("rect:" + name);
    ScreenBox box;
    if (std::sscanf(value.c_str(), "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) != 4) return std::nullopt;
    return box;
}

std::string Describe(const ScreenBox& b) {
    return std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y)) + "," +
           std::to_string(static_cast<int>(b.w)) + "," + std::to_string(static_cast<int>(b.h));
}

class FrameByFrameTest : public ::testing::TestWithParam<Shape> {
protected:
    void Start(std::optional<int> stage, bool autoplay) {
        platform::SetDataDirectory(temp.Path());
        std::filesystem::create_directories(temp.Path() / "save");
        prefs::ReopenStore();
        for (const auto& [key, value] : prefsToStore) prefs::Store().SetInt(key, value);
        WindowGameSettings settings;
        settings.window.width = GetParam().width;
        settings.window.height = GetParam().height;
        settings.window.hidden = true;
        settings.window.vsync = false;
        settings.window.resizable = false;
        settings.restoreSize = false;
        settings.rememberSize = false;
        settings.stage = stage;
        settings.autoplay = autoplay;
        game = WindowGame::TryStart(settings);
        ASSERT_NE(game, nullptr) << "no GL 3.3 window; run under Xvfb";
    }

    void TearDown() override { game.reset(); }

    void Step() {
        game->Frame(Frame);
        game->Present();
        ++frame;
    }

    // The HUD's star slots stay inside their plate, and the plate inside the window while the crown
    // bounces it.
    void CheckHud() {
        const std::optional<ScreenBox> plate = RectOf("StarSlotPlate");
        if (!plate) return;
        // The HUD slides in from above and out again; the crown's bounce must not push it out.
        const bool crown = RectOf("HudCrown").has_value();
        const ScreenBox window{0, 0, static_cast<float>(GetParam().width),
                               static_cast<float>(GetParam().height)};
        if (crown) {
            EXPECT_TRUE(window.Holds(*plate))
                << "frame " << frame << ": the star plate " << Describe(*plate) << " leaves the window";
        }
        for (int i = 0; i < 3; ++i) {
            const std::optional<ScreenBox> slot = RectOf("StarSlot:" + std::to_string(i));
            if (!slot) continue;
            EXPECT_TRUE(plate->Holds(*slot))
                << "frame " << frame << ": star slot " << i << " at " << Describe(*slot)
                << " is outside its plate " << Describe(*plate);
        }
        ++hudFrames;
        if (crown) ++crownFrames;
    }

    // Every glyph drawn over the clear word is one of its letters, in that letter's place (give or
    // take its shake): nothing of the word is drawn where no letter of it should be. The letters
    // shown (past the start of their fade) overlap no other and stay inside the window.
    void CheckClearWord() {
        scene::GameObject* object = FindScriptObject("ClearText");
        const ClearText* clear = object ? object->GetComponent<ClearText>() : nullptr;
        const std::optional<ScreenBox> box = RectOf("ClearText");
        if (!clear || !box) return;
        const std::string word = clear->ShownText();
        if (word.empty()) return;
        const auto* canvas = FindScriptObject("Hud")->GetComponent<canvas::Canvas>();
        const float scale = canvas->ScaleFactor() * object->GetTransform().LocalScale().x;
        const float reach = clear->letterSpacing * scale;
        const float centre = box->x + box->w * 0.5f;
        const render::Frame& drawn = render::RenderSystem::Main().LastFrame();
        const ScreenBox window{0, 0, static_cast<float>(GetParam().width),
                               static_cast<float>(GetParam().height)};
        std::vector<std::pair<char, ScreenBox>> inks;
        int glyphs = 0;
        for (const render::CanvasCommand& command : drawn.Canvas()) {
            if (command.kind != render::CanvasCommandKind::Text) continue;
            const glm::vec2 anchor(command.rect.x, command.rect.y);
            if (!box->Holds(anchor, reach)) continue;
            const std::string_view text = drawn.TextOf(command);
            ASSERT_EQ(text.size(), 1u) << "frame " << frame << ": '" << text << "' over the clear word";
            bool placed = false;
            for (std::size_t i = 0; i < word.size(); ++i)
                placed = placed || (word[i] == text[0] &&
                                    std::abs(anchor.x - (centre + clear->RestingPosition(i).x * scale)) <
                                        0.75f * reach);
            EXPECT_TRUE(placed) << "frame " << frame << ": '" << text << "' drawn at x " << anchor.x
                                << ", where no letter of " << word << " is";
            ++glyphs;
            // The letter's ink, as the renderer lays it out about its centred anchor.
            const render::FontAtlas* font = game->Renderer().FindFont(command.style.font);
            const render::Glyph* glyph = font ? font->Find(static_cast<unsigned char>(text[0])) : nullptr;
            if (!glyph || command.style.color.a < 0.3f) continue;
            const float k = command.style.size / font->pixelSize;
            const float pen = anchor.x - 0.5f * glyph->advance * k;
            inks.push_back({text[0], ScreenBox{pen + glyph->offset.x * k, anchor.y + glyph->offset.y * k,
                                               glyph->size.x * k, glyph->size.y * k}});
        }
        EXPECT_LE(glyphs, static_cast<int>(word.size())) << "frame " << frame << ": more glyphs than letters";
        for (std::size_t i = 0; i < inks.size(); ++i) {
            const auto& [letter, ink] = inks[i];
            EXPECT_TRUE(window.Holds(ink, 0.0f)) << "frame " << frame << ": '" << letter << "' of " << word
                                                 << " at " << Describe(ink) << " leaves the window";
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                const ScreenBox& other = inks[j].second;
                const bool apart = ink.x + ink.w <= other.x + 0.5f || other.x + other.w <= ink.x + 0.5f ||
                                   ink.y + ink.h <= other.y + 0.5f || other.y + other.h <= ink.y + 0.5f;
                EXPECT_TRUE(apart) << "frame " << frame << ": '" << letter << "' " << Describe(ink)
                                   << " and '" << inks[j].first << "' " << Describe(other) << " of " << word
                                   << " overlap";
            }
        }
        if (glyphs > 0) words.push_back(word);
    }

    // Every label of a shown button is drawn inside it: a text laid out inside the button's rectangle
    // (not a caption under it or a badge on its corner) has its glyphs, measured at the size drawn,
    // inside that rectangle on the screen too.
    void CheckLabels() {
        struct Label {
            std::string text;
            ScreenBox box;
            glm::vec2 glyphs;
        };
        const render::Renderer& fonts = game->Renderer();
        auto walk = [&](auto&& self, scene::GameObject& o, const canvas::Canvas* root, canvas::DisplayMap map,
                        const scene::GameObject* button, const ScreenBox* buttonBox) -> void {
            if (!o.ActiveInHierarchy()) return;
            if (const auto* c = o.GetComponent<canvas::Canvas>(); c && !root) root = c;
            const auto* rect = o.GetComponent<canvas::RectTransform>();
            if (rect) map = rect->Map(map);
            ScreenBox own;
            if (root && rect) {
                const canvas::Rect r = map.Apply(rect->GetRect());
                const glm::vec2 a = root->CanvasToScreen(r.min), b = root->CanvasToScreen(r.min + r.size);
                own = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            }
            if (const auto* selectable = o.GetComponent<canvas::Selectable>();
                selectable && selectable->Enabled()) {
                button = &o;
                buttonBox = &own;
            }
            const auto* text = o.GetComponent<canvas::Text>();
            if (button && buttonBox && root && rect && text && text->Enabled() && !text->text.empty() &&
                text->DrawColor().a > 0.05f && buttonBox->w > 1.0f) {
                const float px = canvas::ScaledTextSize(
                    &fonts, *text, text->fontSize * root->ScaleFactor() * map.scale.y, {own.w, own.h});
                const glm::vec2 size = fonts.MeasureText(text->font, text->text, px);
                if (!buttonBox->Holds(own, 2.0f)) {
                    for (std::size_t i = 0; i < o.ChildCount(); ++i)
                        self(self, o.Child(i), root, map, button, buttonBox);
                    return;
                }
                const ScreenBox glyphs{own.x + (own.w - size.x) * 0.5f, own.y + (own.h - size.y) * 0.5f,
                                       size.x, size.y};
                EXPECT_TRUE(buttonBox->Holds(glyphs, 2.0f))
                    << "frame " << frame << ": '" << text->text << "' (" << Describe(glyphs) << ") leaves "
                    << button->Name() << " (" << Describe(*buttonBox) << ")";
                ++labels;
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i)
                self(self, o.Child(i), root, map, button, buttonBox);
        };
        scene::SceneManager& scenes = scene::SceneManager::Main();
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
            for (scene::GameObject* root : scenes.SceneAt(i).RootObjects())
                walk(walk, *root, nullptr, canvas::DisplayMap{}, nullptr, nullptr);
    }

    // Every text drawn, at the size it is drawn, lies inside the window (a text wholly outside it, a
    // page waiting beside the shown one, is not drawn where anyone sees it and is let be), and every
    // shown panel and button lies inside the window too. Counts the texts drawn larger than their
    // own size, to show the text size took.
    void CheckInsideWindow() {
        const render::Renderer& fonts = game->Renderer();
        const ScreenBox window{0, 0, static_cast<float>(GetParam().width),
                               static_cast<float>(GetParam().height)};
        auto overlaps = [&](const ScreenBox& b) {
            return b.x < window.w && b.y < window.h && b.x + b.w > 0 && b.y + b.h > 0;
        };
        auto walk = [&](auto&& self, scene::GameObject& o, const canvas::Canvas* root, canvas::DisplayMap map,
                        bool masked, bool credits) -> void {
            if (!o.ActiveInHierarchy()) return;
            credits = credits || o.Name() == "CreditsPanel";
            if (const auto* c = o.GetComponent<canvas::Canvas>(); c && !root) root = c;
            const auto* rect = o.GetComponent<canvas::RectTransform>();
            if (rect) map = rect->Map(map);
            ScreenBox own;
            if (root && rect) {
                const canvas::Rect r = map.Apply(rect->GetRect());
                const glm::vec2 a = root->CanvasToScreen(r.min), b = root->CanvasToScreen(r.min + r.size);
                own = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            }
            // What a mask clips shows only inside the mask.
            masked = masked || o.GetComponent<canvas::Mask>() != nullptr;
            const auto* text = o.GetComponent<canvas::Text>();
            // A text whose rect has no area is not drawn (a spotlight's lines before it opens).
            if (root && rect && text && text->Enabled() && !text->text.empty() &&
                text->DrawColor().a > 0.05f && !masked && own.w > 0.5f && own.h > 0.5f) {
                const float unscaled = text->fontSize * root->ScaleFactor() * map.scale.y;
                const float px = canvas::ScaledTextSize(&fonts, *text, unscaled, {own.w, own.h});
                const glm::vec2 size = fonts.MeasureText(text->font, text->text, px);
                float x = own.x + (own.w - size.x) * 0.5f;
                if (text->alignment == render::TextAlign::Left) x = own.x;
                if (text->alignment == render::TextAlign::Right) x = own.x + own.w - size.x;
                const ScreenBox glyphs{x, own.y + (own.h - size.y) * 0.5f, size.x, size.y};
                if (overlaps(glyphs)) {
                    Outside(window.Holds(glyphs, 2.0f), "'" + text->text + "'",
                            Describe(glyphs) + " in its rect " + Describe(own));
                    ++texts;
                    if (credits) ++creditsTexts;
                    const bool label = o.Name() == "Label" && o.Parent() != nullptr;
                    const std::string& owner = label ? o.Parent()->Name() : o.Name();
                    auto watched = watchedTexts.find(owner);
                    if (watched != watchedTexts.end()) ++watched->second.first;
                    if (px > unscaled * 1.01f) {
                        ++grownTexts;
                        if (credits) ++grownCreditsTexts;
                        if (watched != watchedTexts.end()) ++watched->second.second;
                    } else if (std::getenv("BRINDLE_LIST_TEXTS") != nullptr) {
                        std::printf("not grown: '%s' rect %s glyphs %s\n", text->text.c_str(),
                                    Describe(own).c_str(), Describe(glyphs).c_str());
                    }
                }
            }
            const std::string& name = o.Name();
            const bool panel = name.size() > 5 && name.compare(name.size() - 5, 5, "Panel") == 0;
            const auto* selectable = o.GetComponent<canvas::Selectable>();
            if (root && rect && !masked && (panel || (selectable && selectable->Enabled())) &&
                overlaps(own) && own.w > 1.0f) {
                Outside(window.Holds(own, 2.0f), name, Describe(own));
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i)
                self(self, o.Child(i), root, map, masked, credits);
        };
        scene::SceneManager& scenes = scene::SceneManager::Main();
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
            for (scene::GameObject* root : scenes.SceneAt(i).RootObjects())
                walk(walk, *root, nullptr, canvas::DisplayMap{}, false, false);
        // What slides in or pops up passes the window's edge on its way: only what stays outside
        // for longer than any of those moves (a third of a second) fails.
        for (auto it = outsideFrames.begin(); it != outsideFrames.end();) {
            if (seenOutside.count(it->first) == 0) {
                it = outsideFrames.erase(it);
            } else {
                ++it;
            }
        }
        seenOutside.clear();
    }

    void Outside(bool inside, const std::string& what, const std::string& where) {
        if (inside) return;
        seenOutside.insert(what);
        if (++outsideFrames[what] == 20)
            ADD_FAILURE() << "frame " << frame << ": " << what << " (" << where
                          << ") has left the window for 20 frames";
    }

    void CheckAll() {
        CheckHud();
        CheckClearWord();
        CheckLabels();
        if (checkWindow) CheckInsideWindow();
    }

    // Frames until `done`, every one checked; false when `frames` ran out first.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            CheckAll();
            if (HasFatalFailure()) return false;
            if (done()) return true;
        }
        return false;
    }
    void For(int frames) {
        (void)Until([] { return false; }, frames);
    }

    static bool Active(const char* name) {
        scene::GameObject* object = FindScriptObject(name);
        return object && object->ActiveInHierarchy();
    }
    void Press(const char* name) {
        scene::GameObject* object = FindScriptObject(name);
        ASSERT_NE(object, nullptr) << name;
        test_support::PressCentre(*object, [this] { Step(); });
        Step();
    }
    void Key(platform::Key key) {
        platform::InputEvent event;
        event.type = platform::InputEventType::KeyDown;
        event.key = key;
        game->Inject(event);
        Step();
    }

    std::vector<std::pair<std::string, int>> prefsToStore;
    test_support::TempDirectory temp{"frames"};
    std::unique_ptr<WindowGame> game;
    int frame = 0;
    int hudFrames = 0;
    int crownFrames = 0;
    int labels = 0;
    bool checkWindow = false;
    std::map<std::string, int> outsideFrames;
    std::set<std::string> seenOutside;
    int texts = 0;
    int grownTexts = 0;
    int creditsTexts = 0;  // of them, on the credits panel
    int grownCreditsTexts = 0;
    // Texts (by their object, or their button's) counted as drawn and as drawn larger.
    std::map<std::string, std::pair<int, int>> watchedTexts;
    std::vector<std::string> words;
};

// Stage 4 cleared with every star and its gem by the autopilot: the word for a crown, the crown's
// drop onto the stars and the panel's bounce, then the next stage's empty slots.
TEST_P(FrameByFrameTest, ACrownedClearKeepsTheStarsInTheirPlateAndTheWordInPlace) {
    ASSERT_NO_FATAL_FAILURE(Start(4, true));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    For(9 * 60);
    if (HasFatalFailure()) return;
    EXPECT_GT(hudFrames, 400);
    EXPECT_GT(crownFrames, 30) << "the crown never dropped";
    ASSERT_FALSE(words.empty()) << "no clear word was drawn";
    EXPECT_EQ(words.front(), "MARVELLOUS!");
}

// Stage 4 played by an autopilot that passes the stars it can: it picks two of them up, so the clear
// says so with the two-star word.
TEST_P(FrameByFrameTest, ATwoStarClearKeepsTheStarsInTheirPlateAndTheWordInPlace) {
    ASSERT_NO_FATAL_FAILURE(Start(4, false));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    Autopilot autopilot;
    MissStars(autopilot);
    for (int i = 0; i < 9 * 60; ++i) {
        scene::GameObject* object = FindScriptObject("Runner");
        auto* runner = object ? object->GetComponent<PlayerObject>() : nullptr;
        if (runner && GameState::CurrentState().Value() == GameState::State::Playing &&
            autopilot.Decide(ViewOfRunner(*runner)))
            game->Inject(platform::KeyDownEvent("space"));
        For(1);
        if (HasFatalFailure()) return;
    }
    ASSERT_FALSE(words.empty()) << "no clear word was drawn";
    EXPECT_EQ(words.front(), "GREAT!");
    EXPECT_EQ(crownFrames, 0);
}

// A run paused and resumed through its countdown, a fall, the game-over screen with the turtle's
// spotlight, then the menus and a gem's reveal: every frame's HUD stars in their plate and every
// button's label inside it.
TEST_P(FrameByFrameTest, PauseFallSpotlightAndGemRevealKeepEveryLabelInItsButton) {
    // A player with the turtle button earned and its spotlight still to come.
    prefsToStore = {{"turtle_button_activated", 1}, {"next_level", 20}};
    ASSERT_NO_FATAL_FAILURE(Start(4, false));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    For(60);
    Key(platform::Key::Pause);
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("run_pause") == "paused"; }, 60));
    For(40);
    Key(platform::Key::Escape);  // resumes, through the countdown
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("run_pause").rfind("countdown", 0) == 0; }, 60));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("run_pause") == "running"; }, 5 * 60));
    // Nobody taps: the runner falls at the first turn.
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("state") == "GameOver"; }, 20 * 60));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("spotlight") == "TurtleRestartButton"; }, 5 * 60));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("TutorialCloseButton"));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("MainButton"));
    ASSERT_TRUE(Until([] { return Active("CreditsButton"); }, 3 * 60));
    For(60);
    // Reading the credits finds a gem: its stone, four hits and the gem.
    ASSERT_NO_FATAL_FAILURE(Press("CreditsButton"));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("CreditsCloseButton"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("reveal") == "stone"; }, 3 * 60));
    For(30);
    for (int hit = 0; hit < 4; ++hit) {
        ASSERT_NO_FATAL_FAILURE(Press("GemStone"));
        For(6);
    }
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("reveal") == "info"; }, 3 * 60));
    For(90);
    EXPECT_GT(hudFrames, 100);
    EXPECT_GT(labels, 1000) << "too few labels were checked to mean anything";
}

// A returning player with the turtle and skip earned and a gem found falls: the game-over screen's
// three spotlights one after another (turtle, skip, Gems), then Gems opens the collection with its
// two spotlights (the gem, then the explanation). Every frame's HUD stars in their plate and every
// button's label inside it.
TEST_P(FrameByFrameTest, TheSkipAndGemsSpotlightsKeepEveryLabelInItsButton) {
    prefsToStore = {{"next_level", 10},           {"turtle_item", 2},
                    {"turtle_item_usage_acc", 1}, {"turtle_button_activated", 1},
                    {"skip_button_activated", 1}, {"secret_gem_pelago_crystal", 1}};
    ASSERT_NO_FATAL_FAILURE(Start(10, false));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("state") == "GameOver"; }, 30 * 60));
    for (const char* spotlit : {"TurtleRestartButton", "SkipButton", "GameOverGemsButton"}) {
        ASSERT_TRUE(Until([spotlit] { return ScriptRunner::Value("spotlight") == spotlit; }, 5 * 60))
            << spotlit;
        For(60);  // grown in
        Key(platform::Key::Escape);
    }
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("spotlight").empty(); }, 2 * 60));
    For(30);
    ASSERT_NO_FATAL_FAILURE(Press("GameOverGemsButton"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("spotlight").rfind("GemButton:", 0) == 0; }, 5 * 60));
    For(60);
    const std::string gem = ScriptRunner::Value("spotlight");
    ASSERT_NO_FATAL_FAILURE(Press(gem.c_str()));
    ASSERT_TRUE(Until([] { return Active("GemDetailCloseButton"); }, 2 * 60));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("GemDetailCloseButton"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("spotlight") == "GemCollectionProxy1"; }, 3 * 60));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("GemTutorialCloseButton"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("spotlight").empty(); }, 2 * 60));
    For(30);
    EXPECT_GT(labels, 1000) << "too few labels were checked to mean anything";
}

// Where the camera looks depends on the window's shape alone, so the widest shape runs at half its
// size here: the same framing at a quarter of the pixels to draw.
class TrackFramingTest : public FrameByFrameTest {};

// Stages 12 to 18 played by the autopilot: on every frame of the run the next tiles of the track
// ahead of the runner lie inside the window and off the HUD's star plate, in portrait as in
// landscape (where the camera sees farther ahead than this anyway).
TEST_P(TrackFramingTest, TheTrackAheadStaysInTheWindowAndOffTheStarPlateOnStages12To18) {
    constexpr int Ahead = 10;
    ASSERT_NO_FATAL_FAILURE(Start(12, true));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    const ScreenBox window{0, 0, width, height};
    int checked = 0, misses = 0;
    for (int i = 0; i < 400 * 60 && Level::Current().Value() < 19; ++i) {
        game->Frame(Frame);  // only where the camera stands matters, not the picture
        ++frame;
        if (GameState::CurrentState().Value() != GameState::State::Playing) continue;
        scene::GameObject* object = FindScriptObject("Runner");
        auto* runner = object ? object->GetComponent<PlayerObject>() : nullptr;
        const Tile* tile = runner ? runner->Player().TileSteppingOn().Value() : nullptr;
        const render::Camera* camera = nullptr;  // the one drawn last: the track's, over the background
        for (const render::Camera& c : render::RenderSystem::Main().LastFrame().Cameras())
            if (!camera || c.depth > camera->depth) camera = &c;
        if (!tile || !camera) continue;
        const std::optional<ScreenBox> plate = RectOf("StarSlotPlate");
        int order = 1;
        for (const Tile* ahead = tile->Next; ahead && order <= Ahead; ahead = ahead->Next, ++order) {
            const glm::vec4 ndc =
                render::ProjectToClip(*camera, width / height, glm::vec3(ahead->Position, 0.0f));
            const glm::vec2 at((ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height);
            const bool seen = ndc.w > 0.0f && window.Holds(at, 0.0f) && !(plate && plate->Holds(at, 0.0f));
            if (!seen && ++misses <= 5)
                ADD_FAILURE() << "frame " << frame << ", stage " << Level::Current().Value() << ": tile "
                              << order << " ahead of the runner is drawn at " << at.x << "," << at.y
                              << (ndc.w > 0.0f && window.Holds(at, 0.0f) ? ", under the star plate"
                                                                         : ", outside the window");
        }
        ++checked;
    }
    EXPECT_EQ(Level::Current().Value(), 19) << "the autopilot did not reach stage 19";
    EXPECT_EQ(misses, 0);
    EXPECT_GT(checked, 60 * 60);
}

// At the largest text size every screen keeps its texts, panels and buttons inside the window and
// every label inside its button: the title page, the records, the options, the credits and a gem's
// reveal, the stage select and the gem collection, a run with its HUD, the pause panel and the
// options over it, the game-over screen.
TEST_P(FrameByFrameTest, AtTheLargestTextEveryScreenStaysInsideTheWindow) {
    prefsToStore = {{"text_scale", 150}, {"next_level", 20}};
    checkWindow = true;
    // Laid out with room for the largest size: the collection's count everywhere; the game-over
    // reason and the Whole track button where portrait leaves them the height or width.
    const bool portrait = GetParam().height > GetParam().width;
    std::vector<std::string> mustGrow{"GemFoundCount"};
    if (portrait) mustGrow.insert(mustGrow.end(), {"GameOverReason", "BirdEyeButton"});
    for (const std::string& name : mustGrow) watchedTexts[name] = {0, 0};
    ASSERT_NO_FATAL_FAILURE(Start(std::nullopt, false));
    for (int i = 0; i < 600 && !game->IsBooted(); ++i) Step();
    ASSERT_TRUE(game->IsBooted());
    ASSERT_TRUE(Until([] { return Active("RecordsButton"); }, 3 * 60));
    For(30);
    ASSERT_NO_FATAL_FAILURE(Press("RecordsButton"));
    ASSERT_TRUE(Until([] { return Active("RecordsPanel"); }, 60));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("RecordsCloseButton"));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("OptionsButton"));
    ASSERT_TRUE(Until([] { return Active("OptionsPanel"); }, 60));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("OptionsCloseButton"));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("CreditsButton"));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("CreditsCloseButton"));
    // Reading the credits finds a gem: its reveal, then the gem collection from the stage select.
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("reveal") == "stone"; }, 3 * 60));
    For(30);
    for (int hit = 0; hit < 4; ++hit) {
        ASSERT_NO_FATAL_FAILURE(Press("GemStone"));
        For(6);
    }
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("reveal") == "info"; }, 3 * 60));
    For(60);
    ASSERT_NO_FATAL_FAILURE(Press("GemInfoCloseButton"));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("MenuPageNext"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("focused_page") == "2"; }, 2 * 60));
    For(40);
    if (Active("GemCollectionButton")) {
        ASSERT_NO_FATAL_FAILURE(Press("GemCollectionButton"));
        ASSERT_TRUE(Until([] { return Active("GemCollectionView"); }, 2 * 60));
        For(60);
        // The collection's first opening explains itself in spotlights: a press on the spotlit gem,
        // whose detail then closes, and the closing of the explanation.
        for (int step = 0; step < 6 && Active("GemTutorialOverlay"); ++step) {
            const std::string spotlit = ScriptRunner::Value("spotlight");
            if (Active("GemTutorialCloseButton")) {
                ASSERT_NO_FATAL_FAILURE(Press("GemTutorialCloseButton"));
            } else if (spotlit.rfind("GemButton:", 0) == 0) {
                ASSERT_NO_FATAL_FAILURE(Press(spotlit.c_str()));
                For(60);
                if (Active("GemDetailCloseButton")) {
                    ASSERT_NO_FATAL_FAILURE(Press("GemDetailCloseButton"));
                }
            }
            For(60);
        }
        if (Active("GemDetailCloseButton")) {
            ASSERT_NO_FATAL_FAILURE(Press("GemDetailCloseButton"));
        }
        For(30);
        ASSERT_NO_FATAL_FAILURE(Press("GemCollectionBackButton"));
        For(40);
    }
    ASSERT_NO_FATAL_FAILURE(Press("StageButton:20"));
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("state") == "Playing"; }, 5 * 60));
    For(60);
    Key(platform::Key::Pause);
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("run_pause") == "paused"; }, 60));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("PauseOptionsButton"));
    ASSERT_TRUE(Until([] { return Active("OptionsPanel"); }, 60));
    For(40);
    ASSERT_NO_FATAL_FAILURE(Press("OptionsCloseButton"));
    For(40);
    Key(platform::Key::Escape);
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("run_pause") == "running"; }, 5 * 60));
    // Nobody taps: the runner falls at the first turn, and the game-over screen comes up.
    ASSERT_TRUE(Until([] { return ScriptRunner::Value("state") == "GameOver"; }, 20 * 60));
    For(2 * 60);
    EXPECT_GT(texts, 1000) << "too few texts were checked to mean anything";
    // Texts grow as far as their rects have room, and many are laid out with room to spare.
    EXPECT_GT(grownTexts, texts / 4) << "the text size did not take";
    std::printf("%d texts checked, %d of them drawn larger than their own size\n", texts, grownTexts);
    // The credits' rows grow with the text where the window has height to spare (a tall one); in a
    // short one the list already fills it, and its lines stay at their size rather than shrink.
    if (GetParam().height > GetParam().width) {
        EXPECT_GT(grownCreditsTexts, creditsTexts * 3 / 4) << "the credits' lines did not grow";
    }
    std::printf("credits: %d of %d texts grown\n", grownCreditsTexts, creditsTexts);
    for (const auto& [name, counts] : watchedTexts) {
        EXPECT_GT(counts.first, 0) << name << " was never drawn";
        EXPECT_GT(counts.second, counts.first * 3 / 4) << name << " did not grow with the text size";
    }
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& c) {
    return std::to_string(c.param.width) + "x" + std::to_string(c.param.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameByFrameTest,
                         ::testing::Values(Shape{480, 800}, Shape{600, 960}, Shape{960, 600},
                                           Shape{2560, 1080}),
                         ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, TrackFramingTest,
                         ::testing::Values(Shape{480, 800}, Shape{600, 960}, Shape{960, 600},
                                           Shape{1280, 540}),
                         ShapeName);

}  // namespace
}  // namespace brindle
