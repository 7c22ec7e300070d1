#pragma once

#include <array>

#include "engine/rx/reactive_property.h"

namespace brindle {

// The player's game speed in percent: 100 (as designed), 85 or 70. A slower game is an aid, so a
// run below 100 earns no crown and nothing the turtle earns. Stored under "game_speed"; a stored
// value that is not one of the choices (a hand-edited store) is moved to the nearest choice on load
// with a log line and written back. A register of the game session.
class GameSpeedSetting {
public:
    static constexpr const char* Key = "game_speed";
    static constexpr int Full = 100;
    // In the order the options show them.
    static constexpr std::array<int, 3> Choices = {100, 85, 70};

    static const rx::ReadOnlyReactiveProperty<int>& Percent();
    // Moved to the nearest choice.
    static void SetPercent(int percent);

    // True below 100 %.
    static bool Reduced();
    // Percent / 100: the game time one step of the simulation advances, in steps of 1/60 s.
    static float Scale();

    // The choice nearest to any int (ties go to the faster one).
    static int Nearest(int percent);
};

}  // namespace brindle
