#pragma once

#include <string>

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "replay/replay_file.h"

namespace brindle {

class GameStarter;

// Watching a replay in the game: the run starts as any run does and the runner takes the replay's
// taps. Nothing the game keeps changes (GameStartDataBoard::IsReplay). A replay that ends in a fall
// ends on the game-over screen as the run did; one that was left alive goes back to the menus when
// its frames are played. Main thread only; a register of the game session.
class ReplayWatch {
public:
    static constexpr int MaxSpeed = 2;

    // Starts watching `replay` through `starter`; empty, or why it cannot be played (logged).
    static std::string Watch(const Replay& replay, GameStarter& starter);
    // Through the scene's game starter ("GameFlow"); false when there is none yet.
    static std::string Watch(const Replay& replay);

    // A replay's run is under way (until its end).
    static rx::ReadOnlyReactiveProperty<bool> Replaying();
    // Frames of the game per frame shown: 1 or 2.
    static int Speed();
    static void SetSpeed(int speed);
    // The run frame of every tap the replay makes, as it makes it.
    static rx::Observable<std::uint32_t> OnReplayTap();
};

}  // namespace brindle
