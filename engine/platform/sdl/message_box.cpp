/*
 * Weighs the environment and stderr first, and asks SDL for a box only if both allow it.
 */
#include "engine/platform/sdl/message_box.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

namespace brindle::platform {
namespace {

// An empty value counts as unset, so `CI=` holds nothing back.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& text) {
    if (Set("CI") || ::isatty(STDERR_FILENO)) return false;
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace brindle::platform
