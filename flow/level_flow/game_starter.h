#pragma once

#include "engine/rx/static_event.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle {

class Transition;

// Starts runs behind the screen wipe: the view closes, the game enters Playing (which loads
// "GamePlay" anew), and the view opens once the scene is there.
class GameStarter : public scene::Component {
public:
    static inline rx::StaticEvent<int> OnStartLevel;
    static inline rx::StaticEvent<int> OnSkipLevel;
    static inline rx::StaticEvent<int> OnStartLevelWithTurtle;

    // Set in the scene. Without one the state changes at once, with nothing hiding the load.
    Transition* transition = nullptr;

    // Stages outside 0..LevelMax are clamped to it (every stage cleared starts the last one again).
    void StartGame(int level);
    void StartNextLevel();
    // Spends a turtle item on a slowed run; nothing without an item.
    void StartGameWithTurtle(int level);
    // On the frontier stage, spends the skip progress to clear it; then starts the frontier.
    void SkipLevel();

private:
    void OnCovered();

    rx::Subscription _covered;
    rx::Subscription _loaded;
};

}  // namespace brindle
