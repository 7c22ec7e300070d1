#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/sdl/window.h"

union SDL_Event;

namespace brindle::platform {

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    Quit,
    Resize,
    // The window's contents were lost (uncovered, mapped again) and must be drawn anew.
    Exposed
};
// Pause: P, or a gamepad's Start. Other: any other key a player can bind (key_names.h), or a
// gamepad button the menus have no use for.
enum class Key { Space, Enter, Escape, F11, Left, Right, Up, Down, Pause, Other };

// Engine input. Pointer positions are in drawable pixels, origin top-left; pointer 0 is the
// mouse, 1 and up are fingers. Resize carries the new drawable size.
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    float x = 0.0f, y = 0.0f;
    int pointer = 0;
    Key key = Key::Space;
    // A key's stored name ("space", "kp_enter", "z"; key_names.h), or a gamepad button's ("pad_a");
    // static text, empty for other events.
    std::string_view keyName;
    bool fromPad = false;
    Size size;
};

// A key press of the key named `name` (one of KeyNames()), as the keyboard would give it.
InputEvent KeyDownEvent(std::string_view name);
// The key name of an SDL keycode; empty for keys the game does not read.
std::string_view KeyNameOf(int sdlKeycode);

// What the translation needs to know about the window.
struct PointerSpace {
    Size window;
    Size drawable;
};

// SDL event to engine input; false for events the game does not use. Mouse events that SDL
// synthesises from touches are dropped (the finger event already counts), and so are key
// repeats, so one press is one tap.
bool TranslateEvent(const SDL_Event& event, const PointerSpace& space, InputEvent& out);

class Gamepads;

// Polls SDL's queue into `out` (cleared first; reserve it once), gamepads' presses included as the
// keys they stand for. Headless windows have no queue; tests and the harness inject events instead.
class EventPump {
public:
    explicit EventPump(const Window& window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void Poll(std::vector<InputEvent>& out);
    void Inject(const InputEvent& event) { _injected.push_back(event); }

private:
    const Window& _window;
    std::unique_ptr<Gamepads> _gamepads;
    std::vector<InputEvent> _injected;
};

}  // namespace brindle::platform
