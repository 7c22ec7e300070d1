/*
 * Keeps the game state in a session register and announces changes through two subjects. SetState
 * drives the path: exit event, new value, enter event. The streams handed out are filtered, so a
 * listener hears about one state.
 */
#include "state/game_state.h"

#include <memory>

#include "engine/rx/subject.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Registers {
    rx::ReactiveProperty<GameState::State> _currentState{GameState::State::MainMenu};
    rx::Subject<GameState::State> _onStateEnter;
    rx::Subject<GameState::State> _onStateExit;
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

const rx::ReadOnlyReactiveProperty<GameState::State>& GameState::CurrentState() {
    return Instance()._currentState.AsReadOnly();
}

void GameState::SetState(State state) {
    Registers& r = Instance();
    // Sent before the value changes, so an exit listener that reads CurrentState still finds the
    // state being left.
    r._onStateExit.OnNext(r._currentState.Value());
    r._currentState.SetValue(state);
    r._onStateEnter.OnNext(r._currentState.Value());
}

rx::Observable<GameState::State> GameState::OnStateEnter(State state) {
    // The wanted state is captured by value because the filter runs long after this call has
    // returned.
    return Instance()._onStateEnter.AsObservable().Where([state](State s) { return s == state; });
}

rx::Observable<GameState::State> GameState::OnStateExit(State state) {
    return Instance()._onStateExit.AsObservable().Where([state](State s) { return s == state; });
}

void GameState::Reset() {
    GameSession::Drop<Registers>();
}

}  // namespace brindle
