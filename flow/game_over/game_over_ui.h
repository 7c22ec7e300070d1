#pragma once

#include <functional>
#include <string>

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace brindle::canvas {
class Button;
class Text;
}  // namespace brindle::canvas

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class FocusScrollView;
class GameStarter;
class Transition;

// The game-over screen: once the run's gems are revealed it shows its buttons, then the tutorials
// and a pending rating prompt. Restart, turtle restart, skip, main and gems act only while the
// screen is shown; the first of them to act ends that, so a second press does nothing.
class GameOverUI : public scene::Component {
public:
    static constexpr float TurnOnSeconds = 0.35f;
    static constexpr float TurnOffSeconds = 0.25f;
    static constexpr float BirdEyeGroupSeconds = 0.25f;
    static constexpr float TutorialDelaySeconds = 0.45f;
    static constexpr int MainPage = 1;
    static constexpr int GemCollectionPage = 2;

    using Sequence = std::function<scene::Task()>;

    // Set in the scene.
    GameStarter* gameStarter = nullptr;
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    FocusScrollView* mainFocusScrollView = nullptr;
    Transition* transition = nullptr;
    canvas::Button* restartButton = nullptr;
    canvas::Button* restartWithTurtleButton = nullptr;
    canvas::Button* skipButton = nullptr;
    canvas::Button* mainButton = nullptr;
    canvas::Button* birdEyeButton = nullptr;
    canvas::Button* gemCollectionButton = nullptr;
    canvas::Button* replayButton = nullptr;
    // Plays the run that just ended again; false when it cannot be.
    std::function<bool()> watchReplay;
    canvas::Text* stageText = nullptr;
    // The bird's-eye button's label: what a press does, to see the whole track or to come back.
    canvas::Text* birdEyeLabel = nullptr;
    std::string birdEyeOffText = "Whole track";
    std::string birdEyeOnText = "Back";

    // What later screens plug in. Empty ones finish at once: nothing to reveal, teach or prompt.
    Sequence handleBufferedGems;
    // Ends when no gem reveal is on screen.
    Sequence waitForReveal;
    Sequence handleTutorial;
    std::function<void()> openRatingIfBuffered;
    // Opens the gem collection over the menus' stage select.
    std::function<void()> openGemCollection;

    scene::Task StartGameOverUi();
    // `then` runs as the wipe opens on the page.
    void ReturnToMainAndFocusOn(int idx, std::function<void()> then = {});

    bool InGameOver() const { return _inGameOver; }

    void Restart();
    void RestartWithTurtle();
    void Skip();
    void Main();
    void GemCollection();
    void ToggleBirdEye();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnterGameOver();
    void OnExitGameOver();
    void OnTurtleRewarded();
    scene::Task StartRewardedRun();
    void Bind(canvas::Button* button, void (GameOverUI::*press)());
    void Replay();

    bool _inGameOver = false;
    scene::Task _entry;
    scene::Task _rewardedRun;
    rx::Subscription _toMain;
    rx::Subscription _uncover;
};

}  // namespace brindle
