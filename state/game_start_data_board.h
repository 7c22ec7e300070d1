#pragma once

namespace brindle {

// The values the next run starts with: two plain values, pointing into no game, that every start of
// a run sets (and a headless game's set-up resets), so they stay process-wide. Main thread only.
struct GameStartDataBoard {
    static inline int Level = 0;          // the stage the next run starts on
    static inline bool IsTurtle = false;  // the player driver clears it once it applies the turtle
    // The run being watched is a replay: it plays as any run, and changes nothing the game keeps (no
    // stars, stages, attempts, gems or counters), up to its game-over screen. Cleared when a run of
    // the player's own starts or the game returns to the menu.
    static inline bool IsReplay = false;

    // Back to the values of a freshly started process. For tests.
    static void Reset();
};

}  // namespace brindle
