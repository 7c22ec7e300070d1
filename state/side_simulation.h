#pragma once

namespace brindle {

// Whether the current game session is a simulation run beside the player's game (the ghost's, in a
// side engine context of its own). The game's few class-wide events (a rabbit while the turtle runs,
// a tile skipped) reach every session's listeners, the secret gems among them, so they stay silent in
// such a session. A register of the game session; off in every session unless its maker says so.
class SideSimulation {
public:
    static bool Is();
    static void Mark();
};

}  // namespace brindle
