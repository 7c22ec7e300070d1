/*
 * Turns SDL's events into the game's own input events, with pointer positions in drawable pixels
 * and keys under their stored names. EventPump::Poll() drives it: injected events go out first,
 * then each SDL event is offered to TranslateEvent() and, if refused there, to Gamepads.
 * TranslateEvent() keeps no state and takes the sizes it scales by from its caller, so Poll() has
 * to refresh them when the window changes. Key presses pass through KeyNameOf() and then
 * KeyDownEvent(), which can also build a press from a name alone.
 */
#include "engine/platform/sdl/input.h"

#include <SDL.h>

#include "engine/platform/key_names.h"
#include "engine/platform/sdl/gamepads.h"

namespace brindle::platform {
namespace {

// On a high-density screen an 800-wide window may have 1600 drawable pixels, giving 2. A window
// without size gives 1 rather than a division by zero.
float Scale(int drawable, int window) {
    return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
}

// The keys a player can bind and the menus' own, by SDL keycode.
struct NamedKey {
    SDL_Keycode code;
    std::string_view name;
};
// Letters and digits are absent because KeyNameOf() handles them by character. Each name has to be
// spelled as in KeyNames(), or KeyDownEvent() would not set the event's keyName.
constexpr NamedKey KeyTable[] = {
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "enter"},
    {SDLK_TAB, "tab"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_PAUSE, "pause"},
    {SDLK_INSERT, "insert"},
    {SDLK_DELETE, "delete"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "page_up"},
    {SDLK_PAGEDOWN, "page_down"},
    {SDLK_LSHIFT, "left_shift"},
    {SDLK_RSHIFT, "right_shift"},
    {SDLK_LCTRL, "left_ctrl"},
    {SDLK_RCTRL, "right_ctrl"},
    {SDLK_LALT, "left_alt"},
    {SDLK_RALT, "right_alt"},
    {SDLK_COMMA, "comma"},
    {SDLK_PERIOD, "period"},
    {SDLK_SLASH, "slash"},
    {SDLK_SEMICOLON, "semicolon"},
    {SDLK_QUOTE, "quote"},
    {SDLK_MINUS, "minus"},
    {SDLK_EQUALS, "equals"},
    {SDLK_LEFTBRACKET, "left_bracket"},
    {SDLK_RIGHTBRACKET, "right_bracket"},
    {SDLK_BACKSLASH, "backslash"},
    {SDLK_BACKQUOTE, "backquote"},
    {SDLK_F1, "f1"},
    {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},
    {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},
    {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},
    {SDLK_F11, "f11"},
    {SDLK_F12, "f12"},
    {SDLK_KP_0, "kp_0"},
    {SDLK_KP_1, "kp_1"},
    {SDLK_KP_2, "kp_2"},
    {SDLK_KP_3, "kp_3"},
    {SDLK_KP_4, "kp_4"},
    {SDLK_KP_5, "kp_5"},
    {SDLK_KP_6, "kp_6"},
    {SDLK_KP_7, "kp_7"},
    {SDLK_KP_8, "kp_8"},
    {SDLK_KP_9, "kp_9"},
    {SDLK_KP_ENTER, "kp_enter"},
    {SDLK_KP_PLUS, "kp_plus"},
    {SDLK_KP_MINUS, "kp_minus"},
    {SDLK_KP_MULTIPLY, "kp_multiply"},
    {SDLK_KP_DIVIDE, "kp_divide"},
};

}  // namespace

std::string_view KeyNameOf(int sdlKeycode) {
    // Letters and digits are their own characters in SDL's keycodes.
    if ((sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) || (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)) {
        // The size test keeps longer names out, so 's' finds "s" and not "space". The cast to char
        // loses nothing, since the range check above admits only ASCII letters and digits.
        for (const std::string_view name : KeyNames())
            if (name.size() == 1 && name[0] == static_cast<char>(sdlKeycode)) return name;
    }
    for (const NamedKey& key : KeyTable)
        if (key.code == sdlKeycode) return key.name;
    // An empty view means the key has no name; TranslateEvent() then drops the press.
    return {};
}

// Fills in two things: keyName says exactly which key it was, key says what it means to the game.
// For "kp_enter" the event keeps that name but carries Key::Enter, the same as the main key. A
// name without a meaning of its own here, such as "a", gives Key::Other.
InputEvent KeyDownEvent(std::string_view name) {
    InputEvent out;
    out.type = InputEventType::KeyDown;
    // The table's own text, so the name outlives the caller's.
    for (const std::string_view known : KeyNames())
        if (known == name) out.keyName = known;
    if (name == "space") {
        out.key = Key::Space;
    } else if (name == "enter" || name == "kp_enter") {
        out.key = Key::Enter;
    } else if (name == "escape") {
        out.key = Key::Escape;
    } else if (name == "f11") {
        out.key = Key::F11;
    } else if (name == "left") {
        out.key = Key::Left;
    } else if (name == "right") {
        out.key = Key::Right;
    } else if (name == "up") {
        out.key = Key::Up;
    } else if (name == "down") {
        out.key = Key::Down;
    } else if (name == "p" || name == "pause") {
        // Both names give Key::Pause, as does a gamepad's Start button in GamepadButtonKey().
        out.key = Key::Pause;
    } else {
        out.key = Key::Other;
    }
    return out;
}

// False means the event is of no use here, and `out` should then be ignored. Gamepad events end up
// in the default branch, which is how they get on to Gamepads in Poll().
bool TranslateEvent(const SDL_Event& event, const PointerSpace& space, InputEvent& out) {
    out = InputEvent{};
    const float sx = Scale(space.drawable.width, space.window.width);
    const float sy = Scale(space.drawable.height, space.window.height);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event under this id; taking both would give
            // every tap twice, as the finger events below already cover it.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            out.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            out.x = static_cast<float>(event.button.x) * sx;
            out.y = static_cast<float>(event.button.y) * sy;
            return true;
        case SDL_MOUSEMOTION:
            // Moves are passed on whether or not a button is held, so the receiver has to track
            // that itself.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.type = InputEventType::PointerMove;
            out.x = static_cast<float>(event.motion.x) * sx;
            out.y = static_cast<float>(event.motion.y) * sy;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.type = event.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                       : event.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                    : InputEventType::PointerMove;
            // Finger coordinates are 0..1 of the window.
            out.x = event.tfinger.x * static_cast<float>(space.drawable.width);
            // Scaled by the drawable size directly, without sy: 0.5 on a drawable 1200 high is
            // 600, whatever the window's size.
            out.y = event.tfinger.y * static_cast<float>(space.drawable.height);
            // Finger ids are arbitrary 64-bit values; fold them into a small positive number.
            out.pointer = 1 + static_cast<int>(static_cast<Uint64>(event.tfinger.fingerId) % 1024u);
            return true;
        case SDL_KEYDOWN: {
            // Repeats of a held key are dropped, so holding it is one press, as holding the
            // gamepad's stick is.
            if (event.key.repeat != 0) return false;
            const std::string_view name = KeyNameOf(event.key.keysym.sym);
            if (name.empty()) return false;
            // Replaces the whole event, so nothing set in `out` before this line survives.
            out = KeyDownEvent(name);
            return true;
        }
        case SDL_QUIT:
            out.type = InputEventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.type = InputEventType::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = InputEventType::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.type = InputEventType::Minimised;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    out.type = InputEventType::Restored;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.type = InputEventType::Resize;
                    // The event's own numbers are not used: the caller must have read the new
                    // drawable size into `space` first, as Poll() does.
                    out.size = space.drawable;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.type = InputEventType::Exposed;
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

EventPump::EventPump(const Window& window) : _window(window) {
    // A headless window leaves `_gamepads` null, so the controller subsystem is not started;
    // Poll() tests the pointer before using it.
    if (!_window.IsHeadless()) _gamepads = std::make_unique<Gamepads>();
}

// Defined here because gamepads.h itself includes input.h, so Gamepads is a complete type only in
// this file, and deleting it needs that.
EventPump::~EventPump() = default;

// Replaces what `out` held, so a caller can reuse one vector from frame to frame.
void EventPump::Poll(std::vector<InputEvent>& out) {
    out.clear();
    // Injected events come before SDL's and are handed out once. This precedes the headless
    // return, so a headless run still receives them.
    out.insert(out.end(), _injected.begin(), _injected.end());
    _injected.clear();
    if (_window.IsHeadless()) return;
    // Read once per call and kept for the whole queue, except when a size change comes up in the
    // loop.
    PointerSpace space{_window.WindowSize(), _window.DrawableSize()};
    SDL_Event event;
    InputEvent input;
    while (SDL_PollEvent(&event) != 0) {
        // SDL updates the window's size while pumping, so re-read it for this and later events.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            space = {_window.WindowSize(), _window.DrawableSize()};
        // The order matters: Gamepads sees only what TranslateEvent() refused, and it resets
        // `input` itself, so nothing from the first attempt leaks into a pad's press. Plug-in and
        // removal events have their effect inside Translate() although they add nothing to `out`.
        if (TranslateEvent(event, space, input) || (_gamepads && _gamepads->Translate(event, input)))
            out.push_back(input);
    }
}

}  // namespace brindle::platform
