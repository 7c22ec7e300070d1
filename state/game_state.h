#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"

namespace brindle {

// The global game state and its change events. Created on first use, lives for the whole process;
// main thread only. The state is MainMenu from the start, with no enter event for it.
class GameState {
public:
    enum class State : int { MainMenu = 0, Playing = 1, GameOver = 2 };

    static const rx::ReadOnlyReactiveProperty<State>& CurrentState();

    // Emits the old state on the exit stream, sets the state, then emits the new one on the enter
    // stream. Setting the state it already has still emits an exit and an enter.
    static void SetState(State state);

    static rx::Observable<State> OnStateEnter(State state);
    static rx::Observable<State> OnStateExit(State state);

    // Back to a freshly started process: MainMenu, every subscription ended. For tests.
    static void Reset();
};

}  // namespace brindle
