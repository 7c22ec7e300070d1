#pragma once

#include <array>

#include "engine/rx/reactive_property.h"

namespace brindle {

// The size the player reads text at, in percent of the designed size: 100, 125 or 150. Stored under
// "text_scale"; any other stored number is taken to the nearest of the three on load, with a log
// line, and written back. A register of the game session.
class TextScaleSetting {
public:
    static constexpr const char* Key = "text_scale";
    static constexpr int Default = 100;
    static constexpr std::array<int, 3> Choices = {100, 125, 150};

    // Percent, one of Choices.
    static int Percent();
    static const rx::ReadOnlyReactiveProperty<int>& Property();
    // The multiplier text sizes take: 1, 1.25 or 1.5.
    static float Factor();
    // Taken to the nearest of Choices (a tie goes to the smaller).
    static void SetPercent(int percent);

    static int Nearest(int percent);
};

}  // namespace brindle
