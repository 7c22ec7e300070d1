#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/platform/sdl/input.h"
#include "engine/rx/subscription.h"

namespace brindle::canvas {
class PointerRouter;
}

namespace brindle {

// What the window's input asks of the game beyond taps.
struct WindowInputActions {
    // Escape: tried in order until one handles it (closes an overlay, leaves the stage select).
    std::vector<std::function<bool()>> back;
    std::function<void()> toggleFullscreen;
    std::function<void()> quit;
    std::function<void(bool focused)> focus;
    // Minimised (true) and brought back (false).
    std::function<void(bool paused)> pause;
    std::function<void(platform::Size drawable)> resize;
    // The window must show its picture again although nothing in the game changed.
    std::function<void()> redraw;
    // Space or Enter: true when the menus took the key (pressed their default button); otherwise
    // the key taps the game's screen.
    std::function<bool()> confirm;
    // An arrow key: moves the focus or turns the menus' pages. Arrows never tap the game's screen.
    std::function<void(platform::Key arrow)> arrow;
    // P or a gamepad's Start: pauses a run (or resumes it).
    std::function<void()> pauseRun;
    // Whether a key or gamepad button not taken by the menus taps the game's screen; unset, Space
    // and Enter do.
    std::function<bool(const platform::InputEvent& key)> taps;
    // Every key first: true when a "press a key" prompt took it, and it means nothing else.
    std::function<bool(const platform::InputEvent& key)> capture;
};

// Turns the window's events into the game's one tap and the UI's pointer. A mouse press or a touch
// goes to the UI first; one that no UI object takes is a tap on the game's screen (TouchInput).
// Space and Enter confirm in the menus (their default button); the tap keys tap the screen otherwise; arrows
// only ever reach the menus. Only the first pointer down drives the UI; further fingers while it is held only
// tap, so a second finger cannot tear a scroll gesture apart. The mouse moving with nothing held hovers
// the UI; a press hands the pointer back from the keys' focus, which it hides.
class WindowInput {
public:
    // The pointer id the keys tap with; fingers are 1..1024 and the mouse 0.
    static constexpr int KeyPointer = 4096;
    static constexpr int MousePointer = 0;

    WindowInput(canvas::PointerRouter& router, WindowInputActions actions);
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void Handle(const platform::InputEvent& event);
    void Handle(const std::vector<platform::InputEvent>& events) {
        for (const platform::InputEvent& event : events) Handle(event);
    }

    // Lets go of everything held (focus lost mid-press), so no touch stays down for good.
    void ReleaseAll();

private:
    static constexpr int NoPointer = -1;
    static constexpr std::size_t MaxHeld = 11;

    void PointerDown(const platform::InputEvent& event);
    void PointerUp(const platform::InputEvent& event);
    void KeyDown(const platform::InputEvent& event);
    void TapKey(const platform::InputEvent& event);
    void Hold(int pointer, glm::vec2 screen);
    bool IsHeld(int pointer) const;
    bool Unhold(int pointer);

    canvas::PointerRouter& _router;
    WindowInputActions _actions;
    rx::Subscription _screenTaps;
    int _uiPointer = NoPointer;
    bool _screenTapped = false;
    // Pointers whose press went to the game as a touch, so their release goes there too.
    int _held[MaxHeld] = {};
    std::size_t _heldCount = 0;
};

}  // namespace brindle
