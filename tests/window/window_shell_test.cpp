/*
 * Checks the layer that turns window events into game taps, UI clicks, menu keys, pauses and
 * remembered window sizes. The fixture tests feed hand-built events to a WindowInput, which passes
 * them to a pointer router, to static touch state or to callbacks that record the call. A touch
 * result shows only once TouchInput::BeginFrame has run, so those tests send input first, advance
 * a frame and then look. The tests after the fixture need no scene: they call the key table, focus
 * pause, size memory and frame-delta cap directly, mostly through tables of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/window_focus_pause.h"
#include "app/window_game.h"
#include "app/window_input.h"
#include "app/window_size.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "runner/touch_input.h"

namespace brindle {
namespace {

using platform::InputEvent;
using platform::InputEventType;
using platform::Key;

// The default pointer 0 plays the mouse in these tests, and other ids play fingers. The hover test
// depends on that difference, since only pointer 0 may light the button.
InputEvent Pointer(InputEventType type, float x, float y, int pointer = 0) {
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.pointer = pointer;
    return event;
}

// Sends the key going down and no matching release, so a test that sees the tap end knows it ended
// by itself. Only the key code is set; tests that look at keyName build their event with
// KeyDownEvent instead.
InputEvent KeyPress(Key key) {
    InputEvent event;
    event.type = InputEventType::KeyDown;
    event.key = key;
    return event;
}

InputEvent Plain(InputEventType type) {
    InputEvent event;
    event.type = type;
    return event;
}

// An 800 x 600 screen at one canvas unit per pixel with one button over its left half, a router of
// its own, and the window input on top. TouchInput is the game's one static touch state.
class WindowInputTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so root and buttonObject can be
    // used here. Screen size and touches are static and would carry over from an earlier test, so
    // both are set first. Anchors from 0 to 0.5 with no extra size make the button 400 of the 800
    // pixels wide: x = 100 lands on it and x = 600 misses.
    WindowInputTest() {
        canvas::Canvas::SetScreenSize({800.0f, 600.0f});
        TouchInput::Reset();
        auto& c = root.AddComponent<canvas::Canvas>();
        c.scaleMode = canvas::Canvas::ScaleMode::ConstantPixelSize;
        root.AddComponent<canvas::RectTransform>().Stretch();
        auto& rect = buttonObject.AddComponent<canvas::RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        buttonObject.AddComponent<canvas::Image>();
        clicks = buttonObject.AddComponent<canvas::Button>().OnClick().Subscribe(
            [this](const rx::Unit&) { ++clicked; });
        // One frame passes before a test sends its first event, so input meets a scene that has
        // already been run.
        driver.Run(1);
    }
    ~WindowInputTest() override { TouchInput::Reset(); }

    // The callbacks write to the fixture's own counters through this, so a WindowInput made from
    // them must not outlive the test. The confirm, back, capture and taps hooks stay unset; with
    // them unset, Space and Enter are still expected to tap. Tests that need a hook add it to the
    // returned value before moving it in.
    WindowInputActions Actions() {
        WindowInputActions actions;
        actions.toggleFullscreen = [this] { ++fullscreenToggles; };
        actions.quit = [this] { ++quits; };
        actions.focus = [this](bool focused) { focusChanges.push_back(focused); };
        actions.resize = [this](platform::Size size) { resized = size; };
        actions.arrow = [this](Key arrow) { arrows.push_back(arrow); };
        return actions;
    }

    // What the game sees in the next frame: was a touch begun?
    static bool TapBegins() {
        // Advances the touch state by a frame, so asking twice gives two different answers: a tap
        // seen by the first call has already begun by the second. Call it once for the tap being
        // checked.
        TouchInput::BeginFrame();
        // The count is tested first so that touch 0 is asked about only when there is one.
        return TouchInput::TouchCount() > 0 && TouchInput::BeganThisFrame(0);
    }

    // Declaration order matters from here down. The loop and manager must exist before the hooks
    // that join them, and the scene before the objects made in it. Destruction runs backwards, so
    // the click subscription and the hooks go before the manager and the loop.
    core::FrameLoop loop;
    scene::SceneManager manager;
    rx::Lifetime hooks = manager.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    canvas::PointerRouter router;
    scene::Scene& scene = manager.CreateScene("UI");
    scene::GameObject& root = scene.CreateObject("Canvas");
    scene::GameObject& buttonObject = root.AddChild("Button");
    rx::Subscription clicks;
    int clicked = 0;
    int fullscreenToggles = 0;
    int quits = 0;
    std::vector<bool> focusChanges;
    platform::Size resized;
    std::vector<Key> arrows;
};

// Each way of touching the screen, and whether it ends up as a tap of the game or a click of the UI.
struct TouchCase {
    const char* name;
    std::vector<InputEvent> events;
    bool tap;
    int clicks;
};

// The finger case repeats the mouse case with another pointer id, to show that a tap off the UI
// does not depend on which pointer made it.
TEST_F(WindowInputTest, PressesReachTheUiOrTheGameButNeverBoth) {
    const std::vector<TouchCase> cases = {
        {"mouse on the button",
         {Pointer(InputEventType::PointerDown, 100, 300), Pointer(InputEventType::PointerUp, 100, 300)},
         false,
         1},
        {"mouse off the UI",
         {Pointer(InputEventType::PointerDown, 600, 300), Pointer(InputEventType::PointerUp, 600, 300)},
         true,
         0},
        {"finger off the UI",
         {Pointer(InputEventType::PointerDown, 600, 300, 7), Pointer(InputEventType::PointerUp, 600, 300, 7)},
         true,
         0},
        {"space", {KeyPress(Key::Space)}, true, 0},
        {"enter", {KeyPress(Key::Enter)}, true, 0},
        {"escape", {KeyPress(Key::Escape)}, false, 0},
        {"arrows",
         {KeyPress(Key::Left), KeyPress(Key::Right), KeyPress(Key::Up), KeyPress(Key::Down)},
         false,
         0},
        {"pointer that only moves", {Pointer(InputEventType::PointerMove, 600, 300)}, false, 0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TouchInput::Reset();
        clicked = 0;
        // A new input for each case keeps held pointers from leaking into the next one. The router
        // is shared, which works because each press in the table is also released within its own
        // case.
        WindowInput input(router, Actions());
        // Press and release arrive together before the frame begins, yet the cases off the UI
        // expect a tap. A touch shorter than a frame must therefore still be reported as begun.
        input.Handle(c.events);
        EXPECT_EQ(TapBegins(), c.tap);
        EXPECT_EQ(clicked, c.clicks);
    }
}

// The mouse moving with nothing held lights the button under it; a finger, or the mouse while a press
// is held elsewhere, does not; leaving the window lets it go. A press hides the keys' focus.
TEST_F(WindowInputTest, TheMouseHoversTheUiAndAPressTakesOverFromTheKeysFocus) {
    WindowInput input(router, Actions());
    const auto* button = buttonObject.GetComponent<canvas::Button>();
    // The steps share one input and build on each other, so their order matters. The press at x =
    // 600 in the fourth step is still held when the fifth releases it at x = 100, and that release
    // is what brings the hover back. The last step then starts from a lit button, so losing focus
    // has something to clear.
    const struct {
        const char* name;
        std::vector<InputEvent> events;
        bool hovered;
    } steps[] = {
        {"finger over the button", {Pointer(InputEventType::PointerMove, 100, 300, 3)}, false},
        {"mouse over the button", {Pointer(InputEventType::PointerMove, 100, 300)}, true},
        {"mouse off the UI", {Pointer(InputEventType::PointerMove, 600, 300)}, false},
        {"pressed off the UI, dragged over the button",
         {Pointer(InputEventType::PointerDown, 600, 300), Pointer(InputEventType::PointerMove, 100, 300)},
         false},
        {"let go over it", {Pointer(InputEventType::PointerUp, 100, 300)}, true},
        {"the window loses its focus", {Plain(InputEventType::FocusLost)}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        input.Handle(step.events);
        EXPECT_EQ(button->IsHovered(), step.hovered);
    }
    // Focus is given by hand, then a press lands at x = 600, away from the button. Focus must go
    // even though the press hit nothing in the UI.
    router.SetFocused(buttonObject.GetComponent<canvas::Button>());
    input.Handle(
        {Pointer(InputEventType::PointerDown, 600, 300), Pointer(InputEventType::PointerUp, 600, 300)});
    EXPECT_EQ(router.Focused(), nullptr);
}

// No key release is sent. The first BeginFrame, inside TapBegins, shows the touch, and the second
// must drop it without further input.
TEST_F(WindowInputTest, KeyTapIsOneTapThatEndsOnTheNextFrame) {
    WindowInput input(router, Actions());
    input.Handle(KeyPress(Key::Space));
    EXPECT_TRUE(TapBegins());
    TouchInput::BeginFrame();
    EXPECT_EQ(TouchInput::TouchCount(), 0u);
}

// The counterpart of the key tap: with no event between the two frames, the touch must still be
// counted in the second one. Only the release for the same pointer id, 3, ends it.
TEST_F(WindowInputTest, HeldTouchStaysDownUntilReleased) {
    WindowInput input(router, Actions());
    input.Handle(Pointer(InputEventType::PointerDown, 600, 300, 3));
    EXPECT_TRUE(TapBegins());
    TouchInput::BeginFrame();
    EXPECT_EQ(TouchInput::TouchCount(), 1u);
    input.Handle(Pointer(InputEventType::PointerUp, 600, 300, 3));
    TouchInput::BeginFrame();
    EXPECT_EQ(TouchInput::TouchCount(), 0u);
}

// A second finger while the first holds the UI pointer must tap the game without ending the first
// finger's press on the button.
TEST_F(WindowInputTest, SecondFingerTapsWithoutBreakingTheFirstFingersPress) {
    // Both fingers are over the button, at x = 100 and x = 120, so position alone cannot decide
    // who gets the press. The first finger has the router, which leaves the second to the game.
    // Lifting the second finger first must not release the router, or the one expected click would
    // be lost.
    WindowInput input(router, Actions());
    input.Handle(Pointer(InputEventType::PointerDown, 100, 300, 1));
    input.Handle(Pointer(InputEventType::PointerDown, 120, 300, 2));
    EXPECT_TRUE(TapBegins());
    input.Handle(Pointer(InputEventType::PointerUp, 120, 300, 2));
    input.Handle(Pointer(InputEventType::PointerUp, 100, 300, 1));
    EXPECT_EQ(clicked, 1);
    TouchInput::BeginFrame();
    TouchInput::BeginFrame();
    EXPECT_EQ(TouchInput::TouchCount(), 0u);
}

TEST_F(WindowInputTest, LosingFocusMidPressReleasesEverythingAndClicksNothing) {
    WindowInput input(router, Actions());
    // Finger 1 holds the button and finger 2 holds a game touch, so the focus loss has both kinds
    // of press to end.
    input.Handle(Pointer(InputEventType::PointerDown, 100, 300, 1));
    input.Handle(Pointer(InputEventType::PointerDown, 600, 300, 2));
    input.Handle(Plain(InputEventType::FocusLost));
    // Finger 2 went down and was let go with no frame between, so like a quick tap it may still
    // appear in the first frame. After the second frame it must be gone.
    TouchInput::BeginFrame();
    TouchInput::BeginFrame();
    EXPECT_EQ(TouchInput::TouchCount(), 0u);
    EXPECT_FALSE(router.IsPointerDown());
    // The release that arrives after focus came back belongs to nothing any more.
    input.Handle(Plain(InputEventType::FocusGained));
    input.Handle(Pointer(InputEventType::PointerUp, 100, 300, 1));
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(focusChanges, (std::vector<bool>{false, true}));
}

// The menus take Space and Enter when they have a default button; otherwise the keys tap the game.
TEST_F(WindowInputTest, ConfirmKeysGoToTheMenusWhenTheyTakeThem) {
    // Both keys must ask the menus in either case, hence the count of 2. The answer decides only
    // whether a tap follows: true swallows the key and false passes it on to the game.
    for (const bool menusTake : {true, false}) {
        SCOPED_TRACE(menusTake ? "menus take it" : "menus decline");
        TouchInput::Reset();
        int asked = 0;
        WindowInputActions actions = Actions();
        actions.confirm = [&] {
            ++asked;
            return menusTake;
        };
        WindowInput input(router, std::move(actions));
        input.Handle({KeyPress(Key::Enter), KeyPress(Key::Space)});
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(TapBegins(), !menusTake);
    }
}

// With the tap keys remapped, the chosen key taps and Space no longer does, though the menus still
// hear it first; a "press a key" prompt takes every key before anything else does.
TEST_F(WindowInputTest, TheTapKeysAloneTapAndACaptureTakesEveryKey) {
    // Three hooks see a key in turn: capture, then confirm, then taps. The table shows the order,
    // because a captured z does not tap and a captured enter never reaches confirm.
    WindowInputActions actions = Actions();
    int confirms = 0;
    actions.confirm = [&] {
        ++confirms;
        return false;
    };
    actions.taps = [](const InputEvent& key) { return key.keyName == "z"; };
    bool capturing = false;
    // Reads the local flag by reference, so the loop can switch the prompt on and off without
    // building a new input. The flag has to be set before the key is handled.
    actions.capture = [&](const InputEvent&) { return capturing; };
    WindowInput input(router, std::move(actions));
    const struct {
        const char* name;
        InputEvent key;
        bool capturing;
        bool tap;
    } steps[] = {
        {"space", platform::KeyDownEvent("space"), false, false},
        {"z", platform::KeyDownEvent("z"), false, true},
        {"z while a prompt waits", platform::KeyDownEvent("z"), true, false},
        {"enter while a prompt waits", platform::KeyDownEvent("enter"), true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        TouchInput::Reset();
        capturing = step.capturing;
        input.Handle(step.key);
        EXPECT_EQ(TapBegins(), step.tap);
    }
    // Only the first step counts here. The z key is not a confirm key, even when it taps, and the
    // prompt takes enter before the menus are asked.
    EXPECT_EQ(confirms, 1);
}

// A handler returning false passes Escape on, and true stops the search. The third handler would
// also accept, so its absence from the list shows that the search really ended at the second.
TEST_F(WindowInputTest, EscapeTriesBackHandlersInOrderUntilOneTakesIt) {
    std::vector<std::string> asked;
    WindowInputActions actions = Actions();
    actions.back = {
        [&] {
            asked.push_back("overlay");
            return false;
        },
        [&] {
            asked.push_back("stage select");
            return true;
        },
        [&] {
            asked.push_back("never");
            return true;
        },
    };
    WindowInput input(router, std::move(actions));
    input.Handle(KeyPress(Key::Escape));
    EXPECT_EQ(asked, (std::vector<std::string>{"overlay", "stage select"}));
}

// One batch mixes keys with window events. The arrows are compared as a list, so they must arrive
// in the order pressed, right before left.
TEST_F(WindowInputTest, WindowEventsReachTheirActions) {
    WindowInput input(router, Actions());
    InputEvent resize = Plain(InputEventType::Resize);
    resize.size = {1920, 1200};
    input.Handle(
        {KeyPress(Key::F11), Plain(InputEventType::Quit), resize, KeyPress(Key::Right), KeyPress(Key::Left)});
    EXPECT_EQ(arrows, (std::vector<Key>{Key::Right, Key::Left}));
    EXPECT_EQ(fullscreenToggles, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(resized, (platform::Size{1920, 1200}));
}

// Which key presses which named button on which screen. No button: the key keeps its other meaning
// (Escape goes back, Space taps during a run) or does nothing.
TEST(KeyTargetTest, KeysPressTheNamedButtonsOfEachScreen) {
    // nextLevel counts from zero and matters only where a stage is picked: on the title, 0 and 7
    // both give PlayButton. An empty button means no target, and a stagePage of -1 means no page
    // has to be shown.
    struct Case {
        const char* name;
        Key key;
        KeyScreen screen;
        int nextLevel;
        std::string button;
        int stagePage;
    };
    // The page is the stage index divided by 12, rounded down: 11 gives page 0, 12 gives page 1
    // and 499 gives page 41. With all stages cleared nextLevel is 500, one past the end, and is
    // held at 499 so that the key still finds a button.
    const std::vector<Case> cases = {
        {"space plays", Key::Space, KeyScreen::Title, 0, "PlayButton", -1},
        {"enter plays", Key::Enter, KeyScreen::Title, 7, "PlayButton", -1},
        {"right opens the stage select", Key::Right, KeyScreen::Title, 0, "MenuPageNext", -1},
        {"left on the title page", Key::Left, KeyScreen::Title, 0, "", -1},
        {"escape on the title page", Key::Escape, KeyScreen::Title, 0, "", -1},
        {"left turns a stage page back", Key::Left, KeyScreen::StageSelect, 0, "StagePagePrev", -1},
        {"right turns a stage page on", Key::Right, KeyScreen::StageSelect, 0, "StagePageNext", -1},
        {"up on the stage select", Key::Up, KeyScreen::StageSelect, 0, "", -1},
        {"escape leaves the stage select", Key::Escape, KeyScreen::StageSelect, 0, "", -1},
        {"space starts the first stage", Key::Space, KeyScreen::StageSelect, 0, "StageButton:0", 0},
        {"last stage of the first page", Key::Enter, KeyScreen::StageSelect, 11, "StageButton:11", 0},
        {"first stage of the second page", Key::Enter, KeyScreen::StageSelect, 12, "StageButton:12", 1},
        {"the last stage", Key::Space, KeyScreen::StageSelect, 499, "StageButton:499", 41},
        {"every stage cleared", Key::Space, KeyScreen::StageSelect, 500, "StageButton:499", 41},
        {"space restarts after a fall", Key::Space, KeyScreen::GameOver, 3, "RestartButton", -1},
        {"escape goes to the menu after a fall", Key::Escape, KeyScreen::GameOver, 3, "MainButton", -1},
        {"right after a fall", Key::Right, KeyScreen::GameOver, 3, "", -1},
        {"space during a run", Key::Space, KeyScreen::None, 3, "", -1},
        {"left during a run", Key::Left, KeyScreen::None, 3, "", -1},
        {"f11 on the title page", Key::F11, KeyScreen::Title, 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyTarget target = KeyTargetOn(c.key, c.screen, c.nextLevel);
        EXPECT_EQ(target.button, c.button);
        EXPECT_EQ(target.stagePage, c.stagePage);
    }
}

struct FocusCase {
    const char* name;
    float scaleBefore;
    // Set by the game while the window is away; negative: nothing.
    float changedWhileAway;
    float expectedAfter;
};

// On return, a scale the game set while away wins over the saved one: 1 is saved, the clock goes
// to 0, the game sets 0.5, and 0.5 stays. If the clock is still at 0, the saved scale comes back,
// which may itself be 0 when the tutorial had paused.
TEST(FocusPauseTest, StopsGameTimeWhileAwayAndGivesBackTheRightScale) {
    const std::vector<FocusCase> cases = {
        {"normal play", 1.0f, -1.0f, 1.0f},          {"slowed run", 0.5f, -1.0f, 0.5f},
        {"tutorial had paused", 0.0f, -1.0f, 0.0f},  {"tutorial resumed meanwhile", 0.0f, 1.0f, 1.0f},
        {"game slowed meanwhile", 1.0f, 0.5f, 0.5f},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Clock clock;
        clock.SetTimeScale(c.scaleBefore);
        FocusPause pause(clock);
        pause.SetFocused(false);
        EXPECT_EQ(clock.TimeScale(), 0.0f);
        // Zero is a valid time scale, so a negative number marks the cases without a change.
        if (c.changedWhileAway >= 0.0f) clock.SetTimeScale(c.changedWhileAway);
        pause.SetFocused(true);
        EXPECT_EQ(clock.TimeScale(), c.expectedAfter);
        EXPECT_FALSE(pause.IsPaused());
    }
}

TEST(FocusPauseTest, RepeatedEventsKeepTheScaleFromBeforeTheFirstLoss) {
    core::Clock clock;
    clock.SetTimeScale(0.5f);
    FocusPause pause(clock);
    pause.SetFocused(true);  // gained without a loss: nothing to undo
    EXPECT_EQ(clock.TimeScale(), 0.5f);
    pause.SetFocused(false);
    pause.SetFocused(false);
    pause.SetFocused(true);
    EXPECT_EQ(clock.TimeScale(), 0.5f);
}

// Two steps of 0.5 add up to 1.0 of real time while game time stays at 0, so code that reads
// RealTime keeps moving during the pause.
TEST(FocusPauseTest, RealTimeRunsOnWhilePaused) {
    core::Clock clock;
    FocusPause pause(clock);
    pause.SetFocused(false);
    clock.Advance(0.5f);
    clock.Advance(0.5f);
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_DOUBLE_EQ(clock.RealTime(), 1.0);
}

TEST(WindowSizeMemoryTest, RemembersAUsableSize) {
    prefs::PreferenceStore store;
    WindowSizeMemory::Store(store, {1280, 720});
    EXPECT_EQ(WindowSizeMemory::Load(store), (platform::Size{1280, 720}));
}

// One bad side is enough to reject the pair: 960 is a good width, as the stored 960 x 600 shows,
// but 960 x 100 is refused. The list covers zero, negative, too small and too large values.
TEST(WindowSizeMemoryTest, IgnoresSizesOutsideTheBounds) {
    struct Case {
        int width, height;
    };
    const std::vector<Case> cases = {{0, 0}, {-5, 600}, {960, 100}, {100000, 600}, {319, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Stored by someone else (an old build, a hand edit): loading must not trust it.
        prefs::PreferenceStore store;
        // Written straight to the store, because WindowSizeMemory::Store would refuse these sizes
        // and Load's own check would never be reached.
        store.SetInt(WindowSizeMemory::WidthKey, c.width);
        store.SetInt(WindowSizeMemory::HeightKey, c.height);
        EXPECT_EQ(WindowSizeMemory::Load(store), std::nullopt);
        // Reported by the window (a minimised one is 0 x 0): the last good size stays.
        prefs::PreferenceStore kept;
        WindowSizeMemory::Store(kept, {960, 600});
        WindowSizeMemory::Store(kept, {c.width, c.height});
        EXPECT_EQ(WindowSizeMemory::Load(kept), (platform::Size{960, 600}));
    }
}

// Both strings hold digits that would make a usable size, so this fails if Load ever starts
// parsing text.
TEST(WindowSizeMemoryTest, StringValuesUnderTheKeysCountAsNothing) {
    prefs::PreferenceStore store;
    store.SetString(WindowSizeMemory::WidthKey, "1280");
    store.SetString(WindowSizeMemory::HeightKey, "720");
    EXPECT_EQ(WindowSizeMemory::Load(store), std::nullopt);
}

// NaN compares false with everything, so a clamp made of plain comparisons can let it through; it
// has to become 0 here. Infinity is capped like a long stall, and a negative delta becomes 0 so
// that time never runs backwards. The 0.1 case must pass unchanged, which keeps MaxFrameDelta from
// being set below it.
TEST(CapFrameDeltaTest, StalledAndBrokenDeltasAreBounded) {
    struct Case {
        float delta, expected;
    };
    const std::vector<Case> cases = {
        {1.0f / 60.0f, 1.0f / 60.0f},
        {0.1f, 0.1f},
        {2.5f, MaxFrameDelta},
        {0.0f, 0.0f},
        {-0.02f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), MaxFrameDelta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(CapFrameDelta(c.delta), c.expected);
    }
}

}  // namespace
}  // namespace brindle
