#include "engine/platform/sdl/input.h"

#include <SDL.h>

#include "engine/platform/sdl/gamepads.h"

namespace brindle::platform {
namespace {

float Scale(int drawable, int window) {
    return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
}

}  // namespace

bool TranslateEvent(const SDL_Event& event, const PointerSpace& space, InputEvent& out) {
    out = InputEvent{};
    const float sx = Scale(space.drawable.width, space.window.width);
    const float sy = Scale(space.drawable.height, space.window.height);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            out.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            out.x = static_cast<float>(event.button.x) * sx;
            out.y = static_cast<float>(event.button.y) * sy;
            return true;
        case SDL_MOUSEMOTION:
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
            out.y = event.tfinger.y * static_cast<float>(space.drawable.height);
            // Finger ids are arbitrary 64-bit values; fold them into a small positive number.
            out.pointer = 1 + static_cast<int>(static_cast<Uint64>(event.tfinger.fingerId) % 1024u);
            return true;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) return false;
            out.type = InputEventType::KeyDown;
            switch (event.key.keysym.sym) {
                case SDLK_SPACE:
                    out.key = Key::Space;
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    out.key = Key::Enter;
                    return true;
                case SDLK_ESCAPE:
                    out.key = Key::Escape;
                    return true;
                case SDLK_F11:
                    out.key = Key::F11;
                    return true;
                case SDLK_LEFT:
                    out.key = Key::Left;
                    return true;
                case SDLK_RIGHT:
                    out.key = Key::Right;
                    return true;
                case SDLK_UP:
                    out.key = Key::Up;
                    return true;
                case SDLK_DOWN:
                    out.key = Key::Down;
                    return true;
                case SDLK_p:
                case SDLK_PAUSE:
                    out.key = Key::Pause;
                    return true;
                default:
                    return false;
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
    if (!_window.IsHeadless()) _gamepads = std::make_unique<Gamepads>();
}

EventPump::~EventPump() = default;

void EventPump::Poll(std::vector<InputEvent>& out) {
    out.clear();
    out.insert(out.end(), _injected.begin(), _injected.end());
    _injected.clear();
    if (_window.IsHeadless()) return;
    PointerSpace space{_window.WindowSize(), _window.DrawableSize()};
    SDL_Event event;
    InputEvent input;
    while (SDL_PollEvent(&event) != 0) {
        // SDL updates the window's size while pumping, so re-read it for this and later events.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            space = {_window.WindowSize(), _window.DrawableSize()};
        if (TranslateEvent(event, space, input) || (_gamepads && _gamepads->Translate(event, input)))
            out.push_back(input);
    }
}

}  // namespace brindle::platform
