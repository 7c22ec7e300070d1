/*
 * Routes window events to three places: the UI's pointer router, TouchInput, and the callbacks in
 * the actions, where an unset callback is skipped. A press goes through the router first, and the
 * router's screen-tap signal decides whether the same press also becomes a held touch. The pointer
 * driving the UI and the list of held pointers are tracked separately, so one pointer can be in
 * both, and its moves and release then go to both. Losing focus clears both before the game is
 * told.
 */
#include "app/window_input.h"

#include <glm/vec2.hpp>

#include "engine/canvas/pointer_router.h"
#include "runner/touch_input.h"

namespace brindle {

using platform::InputEvent;
using platform::InputEventType;
using platform::Key;

WindowInput::WindowInput(canvas::PointerRouter& router, WindowInputActions actions)
    : _router(router), _actions(std::move(actions)) {
    // PointerDown relies on this firing while the router is still inside its own PointerDown call,
    // because the flag is read straight afterwards.
    _screenTaps = _router.ScreenTaps().Subscribe([this](const glm::vec2&) { _screenTapped = true; });
}

void WindowInput::Handle(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
            PointerDown(event);
            break;
        case InputEventType::PointerUp:
            PointerUp(event);
            break;
        case InputEventType::PointerMove:
            if (event.pointer == _uiPointer) _router.PointerMove({event.x, event.y});
            if (_uiPointer == NoPointer && event.pointer == MousePointer)
                _router.PointerHover({event.x, event.y});
            // Not an alternative to the router call above: a press that tapped the screen is the
            // UI pointer and also held, so both must follow it.
            if (IsHeld(event.pointer)) TouchInput::Move(event.pointer, {event.x, event.y});
            break;
        case InputEventType::KeyDown:
            KeyDown(event);
            break;
        case InputEventType::FocusLost:
            ReleaseAll();
            _router.HoverNone();
            if (_actions.focus) _actions.focus(false);
            break;
        case InputEventType::FocusGained:
            if (_actions.focus) _actions.focus(true);
            break;
        case InputEventType::Minimised:
        case InputEventType::Restored:
            if (_actions.pause) _actions.pause(event.type == InputEventType::Minimised);
            break;
        case InputEventType::Quit:
            if (_actions.quit) _actions.quit();
            break;
        case InputEventType::Resize:
            if (_actions.resize) _actions.resize(event.size);
            break;
        case InputEventType::Exposed:
            if (_actions.redraw) _actions.redraw();
            break;
    }
}

void WindowInput::PointerDown(const InputEvent& event) {
    if (_uiPointer != NoPointer) {
        Hold(event.pointer, {event.x, event.y});
        return;
    }
    _uiPointer = event.pointer;
    // Cleared before each routed press, or an earlier screen tap would turn a press on a button
    // into a tap as well.
    _screenTapped = false;
    _router.SetFocused(nullptr);
    _router.PointerDown({event.x, event.y});
    if (_screenTapped) Hold(event.pointer, {event.x, event.y});
}

void WindowInput::PointerUp(const InputEvent& event) {
    if (event.pointer == _uiPointer) {
        _router.PointerUp({event.x, event.y});
        _uiPointer = NoPointer;
        // A released mouse still rests somewhere, so hover resumes at once without waiting for a
        // move; a lifted finger has no position to hover.
        if (event.pointer == MousePointer) _router.PointerHover({event.x, event.y});
    }
    // Pointers that were never held, such as a press the UI took or a finger beyond the limit,
    // send TouchInput no release.
    if (Unhold(event.pointer)) TouchInput::Release(event.pointer, {event.x, event.y});
}

void WindowInput::TapKey(const InputEvent& event) {
    // A set callback replaces the Space and Enter default entirely.
    const bool taps =
        _actions.taps ? _actions.taps(event) : event.key == Key::Space || event.key == Key::Enter;
    if (!taps) return;
    // Down and up in one go: TouchInput keeps a touch that began this frame until the next, so the
    // press still counts as one tap.
    TouchInput::Press(KeyPointer);
    TouchInput::Release(KeyPointer);
}

void WindowInput::KeyDown(const InputEvent& event) {
    if (_actions.capture && _actions.capture(event)) return;
    const Key key = event.key;
    switch (key) {
        case Key::Space:
        case Key::Enter:
            if (_actions.confirm && _actions.confirm()) break;
            TapKey(event);
            break;
        case Key::Other:
            TapKey(event);
            break;
        case Key::Escape:
            // Unset entries are skipped, and the break leaves just this loop.
            for (const std::function<bool()>& back : _actions.back)
                if (back && back()) break;
            break;
        case Key::F11:
            if (_actions.toggleFullscreen) _actions.toggleFullscreen();
            break;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            if (_actions.arrow) _actions.arrow(key);
            break;
        case Key::Pause:
            if (_actions.pauseRun) _actions.pauseRun();
            break;
    }
}

void WindowInput::ReleaseAll() {
    if (_uiPointer != NoPointer) {
        // Up far off the screen: nothing is clicked by a press the window lost.
        _router.PointerUp({-1.0e6f, -1.0e6f});
        _uiPointer = NoPointer;
    }
    for (std::size_t i = 0; i < _heldCount; ++i) TouchInput::Cancel(_held[i]);
    // With the list empty, a late up event for one of these pointers finds nothing to release.
    _heldCount = 0;
}

bool WindowInput::IsHeld(int pointer) const {
    for (std::size_t i = 0; i < _heldCount; ++i)
        if (_held[i] == pointer) return true;
    return false;
}

// A pointer already held is not pressed again, so each entry matches one press.
void WindowInput::Hold(int pointer, glm::vec2 screen) {
    for (std::size_t i = 0; i < _heldCount; ++i)
        if (_held[i] == pointer) return;
    // More fingers than TouchInput tracks: the extra ones cannot tap anyway.
    if (_heldCount == MaxHeld) return;
    _held[_heldCount++] = pointer;
    TouchInput::Press(pointer, screen);
}

bool WindowInput::Unhold(int pointer) {
    for (std::size_t i = 0; i < _heldCount; ++i) {
        if (_held[i] != pointer) continue;
        // The last entry fills the gap, so order is not kept: removing 0 from {0, 3, 5} leaves {5,
        // 3}.
        _held[i] = _held[--_heldCount];
        return true;
    }
    return false;
}

}  // namespace brindle
