#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// The player's wish for a high-contrast track: tiles far lighter than the ground on every world, and
// the special tiles marked by shape as well as by colour. Stored under "high_contrast" as 0 or 1;
// any other stored number is clamped to that range on load, with a log line, and written back.
// A register of the game session.
class ContrastSetting {
public:
    static constexpr const char* Key = "high_contrast";

    static bool High();
    // 0 or 1, for bindings that show or watch the stored value.
    static const rx::ReadOnlyReactiveProperty<int>& Property();
    static void SetHigh(bool high);
};

}  // namespace brindle
