#pragma once

#include <SDL.h>

#include <vector>

#include "engine/platform/sdl/input.h"

namespace brindle::platform {

// The gamepads SDL's game controller interface knows, opened as they are plugged in (also those
// there at start, which SDL reports as plugged in) and closed as they go. Their presses become the
// keys the game already reads: the d-pad and the left stick the arrows, A Enter, B Escape, Start
// the pause, X, Y and the shoulders Key::Other (taps in a run). The stick gives one arrow when pushed past
// half way and another only after it came back near the middle, so holding it is one step, as holding a key
// is.
class Gamepads {
public:
    // Opens the game controller subsystem; without it (logged) no gamepad is ever seen.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A gamepad event to a key press; false for every other event, and for gamepad events that
    // press nothing (a plug-in, a release, the stick moving within its zone).
    bool Translate(const SDL_Event& event, InputEvent& out);
    std::size_t OpenCount() const { return _pads.size(); }

    // Past this the stick presses an arrow; back under the lower one it may press again.
    static constexpr int StickPress = 16384;
    static constexpr int StickRelease = 8192;

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        // -1, 0 or 1 per stick axis: the direction it is pushed, once past StickPress.
        int x = 0, y = 0;
    };

    Pad* Find(SDL_JoystickID id);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    bool Stick(const SDL_ControllerAxisEvent& axis, InputEvent& out);

    std::vector<Pad> _pads;
    bool _ready = false;
};

// The key a gamepad button stands for (the face and shoulder buttons but A are Key::Other, which
// taps during a run), with the button's name; false for buttons the game has no use for.
bool GamepadButtonKey(int button, Key& key, std::string_view* name = nullptr);

// A gamepad made in software through SDL's virtual joystick, seen by Gamepads as a real one is:
// scripts and tests play with it. Its buttons and axes are SDL's game controller ones.
class VirtualGamepad {
public:
    VirtualGamepad() = default;
    ~VirtualGamepad() { Unplug(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Plugged in: SDL reports it on its next pump. False (SDL's error logged) when it cannot be.
    bool Plug();
    void Unplug();
    bool IsPlugged() const { return _device >= 0; }
    // Only once Gamepads has opened it (a frame after Plug); false before.
    bool SetButton(int button, bool down);
    bool SetAxis(int axis, Sint16 value);

private:
    SDL_Joystick* Joystick() const;

    int _device = -1;
};

}  // namespace brindle::platform
