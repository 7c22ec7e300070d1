#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// The stage being played and the first stage not yet cleared. Stages are 0 to LevelMax inside the
// game and shown from 1. Created on first use from the preference store; lives for the whole process;
// main thread only.
class Level {
public:
    static constexpr int LevelMax = 499;
    // NextLevel once every stage is cleared.
    static constexpr int AllCleared = LevelMax + 1;
    static constexpr const char* NextLevelKey = "next_level";

    // Starts at the stored next level (at most LevelMax, so it always names a real stage).
    static const rx::ReadOnlyReactiveProperty<int>& Current();
    // The first stage not yet cleared, 0 to AllCleared; persisted and never lowered.
    static const rx::ReadOnlyReactiveProperty<int>& NextLevel();

    static void SetCurrentLevel(int level);
    static void ClearLevel(int level);
    // Raises NextLevel to `level`; values above AllCleared and lower ones change nothing.
    static void UpdateNextLevel(int level);

    // Drops the registers so the next use reads the store again; every subscription ends. For tests.
    static void Reset();
};

}  // namespace brindle
