#include "ui/tutorial/game_over_tutorial_manager.h"

#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"
#include "state/game_state.h"
#include "ui/tutorial/ui_tutorial.h"

namespace brindle {
namespace {

// The first button among the object and its children.
canvas::Button* FirstButton(scene::GameObject& object) {
    if (auto* button = object.GetComponent<canvas::Button>()) return button;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (canvas::Button* button = FirstButton(object.Child(i))) return button;
    return nullptr;
}

}  // namespace

void GameOverTutorialManager::Awake() {
    _turtleTutorialDone = std::make_unique<WritableBoolProperty>(TurtleTutorialDoneKey, false);
    _skipTutorialDone = std::make_unique<WritableBoolProperty>(SkipTutorialDoneKey, false);
    _gemCollectionTutorialDone = std::make_unique<WritableBoolProperty>(GemCollectionTutorialDoneKey, false);
}

void GameOverTutorialManager::Start() {
    // Leaving the screen (a restart pressed on the spotlit turtle button, say) takes the spotlight away.
    GameState::OnStateExit(GameState::State::GameOver)
        .Subscribe([this](GameState::State) {
            if (uiTutorial && uiTutorial->Spotlit()) uiTutorial->Close(0.0f);
        })
        .AddTo(Lifetime());
}

scene::Task GameOverTutorialManager::HandleTutorial() {
    // A flag is set also when the overlay has no entry for its target: that spotlight ends at once.
    if (!_turtleTutorialDone->Value() && ShouldShowTurtleTutorial()) {
        if (uiTutorial && turtle) co_await uiTutorial->ShowTutorial(*turtle);
        _turtleTutorialDone->SetValue(true);
    }
    if (!_skipTutorialDone->Value() && ShouldShowSkipTutorial()) {
        if (uiTutorial && skip) co_await uiTutorial->ShowTutorial(*skip);
        _skipTutorialDone->SetValue(true);
    }
    if (!_gemCollectionTutorialDone->Value() && ShouldShowGemCollectionTutorial()) {
        canvas::Button* button = gemCollection ? FirstButton(*gemCollection) : nullptr;
        if (uiTutorial && button) co_await uiTutorial->ShowButtonTutorial(*button);
        _gemCollectionTutorialDone->SetValue(true);
    }
}

}  // namespace brindle
