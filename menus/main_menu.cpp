#include "menus/main_menu.h"

#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"
#include "flow/level_flow/game_starter.h"
#include "state/game_state.h"
#include "state/level.h"
#include "ui/focus_scroll_view.h"

namespace brindle {

void MainMenuButton::Start() {
    if (!playButton) return;
    playButton->OnClick().Subscribe([this](const rx::Unit&) { Play(); }).AddTo(Lifetime());
}

void MainMenuButton::Play() {
    if (Level::Current().Value() <= 0) {
        if (gameStarter) gameStarter->StartGame(0);
    } else if (mainFocusScrollView) {
        mainFocusScrollView->FocusOnNext();
    }
}

// The subscriptions live in the component's lifetime, not the object's activity, so they keep
// switching the object back on after they switched it off.
void MainMenuEnabler::Start() {
    scene::GameObject* self = &Object();
    self->SetActive(GameState::CurrentState().Value() == GameState::State::MainMenu);
    GameState::OnStateEnter(GameState::State::MainMenu)
        .Subscribe([self](GameState::State) { self->SetActive(true); })
        .AddTo(Lifetime());
    GameState::OnStateExit(GameState::State::MainMenu)
        .Subscribe([self](GameState::State) { self->SetActive(false); })
        .AddTo(Lifetime());
}

}  // namespace brindle
