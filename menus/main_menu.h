#pragma once

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
}

namespace brindle {

class FocusScrollView;
class GameStarter;

// The main menu's play button: a new player goes straight into stage 0, a returning one scrolls on
// to the stage select.
class MainMenuButton : public scene::Component {
public:
    canvas::Button* playButton = nullptr;
    FocusScrollView* mainFocusScrollView = nullptr;
    GameStarter* gameStarter = nullptr;

    void Play();

protected:
    void Start() override;
};

// Keeps its object active exactly while the game is in the main menu.
class MainMenuEnabler : public scene::Component {
protected:
    void Start() override;
};

}  // namespace brindle
