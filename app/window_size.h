#pragma once

#include <optional>

#include "engine/platform/sdl/window.h"

namespace brindle::prefs {
class PreferenceStore;
}

namespace brindle {

// The window size the game remembers between sessions, in screen units, kept in the preference
// store under "window_width" and "window_height".
struct WindowSizeMemory {
    static constexpr const char* WidthKey = "window_width";
    static constexpr const char* HeightKey = "window_height";
    // Stored values are not trusted: sizes outside these bounds are ignored.
    static constexpr int MinWidth = 320;
    static constexpr int MinHeight = 240;
    static constexpr int MaxSide = 16384;

    // None when nothing usable is stored.
    static std::optional<platform::Size> Load(const prefs::PreferenceStore& store);
    // Ignores sizes outside the bounds (a minimised window reports 0 x 0).
    static void Store(prefs::PreferenceStore& store, platform::Size size);
    static bool IsUsable(platform::Size size);
};

}  // namespace brindle
