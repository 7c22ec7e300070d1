/*
 * Checks the step from SDL's events to the game's own InputEvent. Small builders make SDL events
 * by hand, and TranslateEvent either fills the event passed in and returns true, or returns false
 * for one to be dropped. Positions are converted with one fixed high-DPI space, so a mix-up of
 * window units and pixels shows as a factor of two. The other tests check that the names given to
 * keys are accepted as key names, and that a headless window keeps its size and passes injected
 * events on through EventPump.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/key_names.h"
#include "engine/platform/sdl/input.h"

namespace brindle::platform {
namespace {

// A high-DPI window: 480x300 screen units over a 960x600 drawable.
const PointerSpace HighDpi{{480, 300}, {960, 600}};

// Positions are in window units, as SDL reports them for a mouse. The last argument names the
// device: 0 is an ordinary mouse, SDL_TOUCH_MOUSEID the one SDL makes up from touches.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Touch positions run from 0 to 1 across the window, unlike a mouse's, so only the drawable's size
// is needed to turn them into pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

// SDL sets repeat on the further key-down events it sends while a key is held.
SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// SDL sends its window changes under one event type; the id tells them apart.
SDL_Event WindowEvent(Uint8 id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// The mouse at 100, 50 is scaled by 960 / 480 = 2 to 200, 100. The finger at 0.5, 0.25 lands on
// 0.5 * 960 = 480 and 0.25 * 600 = 150.
TEST(TranslateEvent, PointersArriveInDrawablePixels) {
    struct Case {
        const char* name;
        SDL_Event event;
        InputEventType type;
        float x, y;
        bool finger;
    } cases[] = {
        {"left button down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50),
         InputEventType::PointerDown, 200, 100, false},
        {"left button up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20), InputEventType::PointerUp,
         20, 40, false},
        {"finger down", Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 77), InputEventType::PointerDown, 480, 150, true},
        {"finger up", Finger(SDL_FINGERUP, 1.0f, 1.0f, 77), InputEventType::PointerUp, 960, 600, true},
        {"finger move", Finger(SDL_FINGERMOTION, 0.0f, 0.5f, 77), InputEventType::PointerMove, 0, 300, true},
    };
    for (const Case& c : cases) {
        InputEvent out;
        ASSERT_TRUE(TranslateEvent(c.event, HighDpi, out)) << c.name;
        EXPECT_EQ(out.type, c.type) << c.name;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(out.y, c.y) << c.name;
        // Pointer 0 is the mouse; any other number is a finger.
        EXPECT_EQ(out.pointer != 0, c.finger) << c.name;
    }
    // Motion has its own member in the SDL_Event union, so the button builder cannot make this
    // event.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 3;
    motion.motion.y = 4;
    InputEvent out;
    ASSERT_TRUE(TranslateEvent(motion, HighDpi, out));
    EXPECT_EQ(out.type, InputEventType::PointerMove);
    EXPECT_FLOAT_EQ(out.x, 6.0f);
}

TEST(TranslateEvent, KeysWindowEventsAndQuit) {
    struct Case {
        const char* name;
        SDL_Event event;
        // Where this is false the event is dropped, and type and key are not looked at.
        bool kept;
        InputEventType type;
        Key key;
    } cases[] = {
        {"space", KeyDown(SDLK_SPACE), true, InputEventType::KeyDown, Key::Space},
        {"enter", KeyDown(SDLK_RETURN), true, InputEventType::KeyDown, Key::Enter},
        {"keypad enter", KeyDown(SDLK_KP_ENTER), true, InputEventType::KeyDown, Key::Enter},
        {"escape", KeyDown(SDLK_ESCAPE), true, InputEventType::KeyDown, Key::Escape},
        {"f11", KeyDown(SDLK_F11), true, InputEventType::KeyDown, Key::F11},
        {"left", KeyDown(SDLK_LEFT), true, InputEventType::KeyDown, Key::Left},
        {"right", KeyDown(SDLK_RIGHT), true, InputEventType::KeyDown, Key::Right},
        {"up", KeyDown(SDLK_UP), true, InputEventType::KeyDown, Key::Up},
        {"down", KeyDown(SDLK_DOWN), true, InputEventType::KeyDown, Key::Down},
        {"p pauses", KeyDown(SDLK_p), true, InputEventType::KeyDown, Key::Pause},
        {"pause key", KeyDown(SDLK_PAUSE), true, InputEventType::KeyDown, Key::Pause},
        {"a letter", KeyDown(SDLK_a), true, InputEventType::KeyDown, Key::Other},
        {"keypad 5", KeyDown(SDLK_KP_5), true, InputEventType::KeyDown, Key::Other},
        {"a key nobody binds", KeyDown(SDLK_CAPSLOCK), false, {}, {}},
        // Holding Space must not become a stream of taps.
        {"repeat", KeyDown(SDLK_SPACE, 1), false, {}, {}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, InputEventType::FocusLost, {}},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, InputEventType::FocusGained, {}},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED), false, {}, {}},
    };
    for (const Case& c : cases) {
        InputEvent out;
        EXPECT_EQ(TranslateEvent(c.event, HighDpi, out), c.kept) << c.name;
        if (!c.kept) continue;
        EXPECT_EQ(out.type, c.type) << c.name;
        if (c.type == InputEventType::KeyDown) {
            EXPECT_EQ(out.key, c.key) << c.name;
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    InputEvent out;
    // The keypad's Enter acts as Key::Enter, as the table shows, but keeps a name of its own.
    ASSERT_TRUE(TranslateEvent(KeyDown(SDLK_KP_ENTER), HighDpi, out));
    EXPECT_EQ(out.keyName, "kp_enter");
    ASSERT_TRUE(TranslateEvent(quit, HighDpi, out));
    EXPECT_EQ(out.type, InputEventType::Quit);
    // The event itself carries no size here, so the 960x600 expected below comes from the drawable
    // size in HighDpi.
    ASSERT_TRUE(TranslateEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), HighDpi, out));
    EXPECT_EQ(out.type, InputEventType::Resize);
    EXPECT_EQ(out.size, (Size{960, 600}));
}

// A key the keyboard gives must be one the tap keys' store accepts, or a player could bind it once
// and lose it at the next start.
TEST(KeyNames, EveryKeyTheKeyboardNamesIsStorableAndLabelled) {
    // SDL's key codes lie in two stretches: characters from 0 up, and keys without a character
    // from 0x40000000 up. The step leaps from 0x200 to the second stretch, so the loop tries 513
    // codes and then 255 more instead of a billion.
    for (SDL_Keycode code = 0; code < 0x400000ff; code = code < 0x200    ? code + 1
                                                         : code == 0x200 ? 0x40000000
                                                                         : code + 1) {
        const std::string_view name = KeyNameOf(code);
        // An empty name means that the code stands for no key that can be bound.
        if (name.empty()) continue;
        EXPECT_TRUE(IsKeyName(name)) << name;
        // The name has to come through unchanged when an event is built from it.
        EXPECT_EQ(KeyDownEvent(name).keyName, name);
    }
    EXPECT_EQ(KeyLabel("left_shift"), "Left Shift");
    EXPECT_EQ(KeyLabel("kp_enter"), "Keypad Enter");
    EXPECT_EQ(KeyLabel("z"), "Z");
}

// SDL can follow a touch with a mouse event of its own; keeping both would count one tap twice.
TEST(TranslateEvent, DropsMouseEventsThatDoubleATouchAndOtherButtons) {
    InputEvent out;
    EXPECT_FALSE(TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
                                HighDpi, out));
    EXPECT_FALSE(TranslateEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), HighDpi, out));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(TranslateEvent(motion, HighDpi, out));
}

TEST(TranslateEvent, DistinctFingersKeepDistinctPointers) {
    InputEvent a, b;
    ASSERT_TRUE(TranslateEvent(Finger(SDL_FINGERDOWN, 0, 0, 1), HighDpi, a));
    ASSERT_TRUE(TranslateEvent(Finger(SDL_FINGERDOWN, 0, 0, 2), HighDpi, b));
    EXPECT_NE(a.pointer, b.pointer);
    EXPECT_GT(a.pointer, 0);
    // SDL's finger ids are signed, so a negative one is possible. It still has to become a
    // positive pointer, as 0 is taken by the mouse.
    InputEvent negative;
    ASSERT_TRUE(TranslateEvent(Finger(SDL_FINGERDOWN, 0, 0, -5), HighDpi, negative));
    EXPECT_GT(negative.pointer, 0);
}

TEST(HeadlessWindow, HasNoWindowButKeepsItsSizeAndInjectedInput) {
    WindowOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 200;
    const auto window = Window::TryOpen(options);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHeadless());
    EXPECT_EQ(window->DrawableSize(), (Size{320, 200}));
    window->SetWindowSize({640, 400});
    window->SetWindowSize({0, 400});  // ignored
    EXPECT_EQ(window->WindowSize(), (Size{640, 400}));
    // There is nothing to show without a window; the call only has to return.
    window->SwapBuffers();

    EventPump pump(*window);
    InputEvent tap;
    tap.type = InputEventType::PointerDown;
    pump.Inject(tap);
    std::vector<InputEvent> events;
    pump.Poll(events);
    ASSERT_EQ(events.size(), 1u);
    // The vector still holds the first event when it goes in. It comes back empty, so Poll
    // replaces the contents and hands an injected event out just once.
    pump.Poll(events);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace brindle::platform
