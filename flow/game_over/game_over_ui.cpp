#include "flow/game_over/game_over_ui.h"

#include <string>

#include "ads/ads_manager.h"
#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/level_flow/game_starter.h"
#include "flow/turtle/turtle_item_manager.h"
#include "flow/turtle/turtle_rewarded_ad_handler.h"
#include "presentation/camera/bird_eye_cam.h"
#include "state/game_state.h"
#include "state/level.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/transition.h"

namespace brindle {
namespace {

// Whether `start` started a run: a skip not yet earned, or a turtle start with no item left, starts
// none, and the screen must then stay live.
template <typename Start>
bool StartsARun(Start&& start) {
    bool started = false;
    rx::Subscription starts = GameStarter::OnStartLevel.Subscribe([&started](int) { started = true; });
    start();
    return started;
}

}  // namespace

void GameOverUI::Start() {
    if (birdEyeButton) birdEyeButton->Object().SetActive(false);
    GameState::OnStateEnter(GameState::State::GameOver)
        .Subscribe([this](GameState::State) { OnEnterGameOver(); })
        .AddTo(Lifetime());
    GameState::OnStateExit(GameState::State::GameOver)
        .Subscribe([this](GameState::State) { OnExitGameOver(); })
        .AddTo(Lifetime());
    Bind(restartButton, &GameOverUI::Restart);
    Bind(restartWithTurtleButton, &GameOverUI::RestartWithTurtle);
    Bind(skipButton, &GameOverUI::Skip);
    Bind(mainButton, &GameOverUI::Main);
    Bind(gemCollectionButton, &GameOverUI::GemCollection);
    Bind(replayButton, &GameOverUI::Replay);
    Bind(birdEyeButton, &GameOverUI::ToggleBirdEye);
    BirdEyeCam::BirdEyeOn()
        .Subscribe([this](bool on) {
            if (birdEyeLabel) birdEyeLabel->text = on ? birdEyeOnText : birdEyeOffText;
        })
        .AddTo(Lifetime());
    TurtleRewardedAdHandler::OnRewarded.Subscribe([this] { OnTurtleRewarded(); }).AddTo(Lifetime());
}

void GameOverUI::OnDestroy() {
    _entry.Cancel();
    _rewardedRun.Cancel();
}

void GameOverUI::Bind(canvas::Button* button, void (GameOverUI::*press)()) {
    if (!button) return;
    button->OnClick().Subscribe([this, press](const rx::Unit&) { (this->*press)(); }).AddTo(Lifetime());
}

void GameOverUI::OnEnterGameOver() {
    // Stages count from 0 inside the game, so stage 0 reads "Stage 1".
    if (stageText) stageText->text = "Stage " + std::to_string(Level::Current().Value() + 1);
    // Kept here rather than fired and forgotten: leaving the screen must stop it where it waits.
    _entry = StartGameOverUi();
    Manager().Tasks().Run(_entry);
}

void GameOverUI::OnExitGameOver() {
    // A reveal or tutorial still waiting would otherwise show the screen over the next run.
    _entry.Cancel();
    _rewardedRun.Cancel();
    _inGameOver = false;
    BirdEyeCam::TurnOffBirdEye();
    if (uiElementGroup) uiElementGroup->TurnOff(TurnOffSeconds);
    if (birdEyeButton) birdEyeButton->Object().SetActive(false);
}

scene::Task GameOverUI::StartGameOverUi() {
    // The flag is still false during this wait, so a press made while gems are being revealed does
    // nothing.
    if (handleBufferedGems) co_await handleBufferedGems();
    _inGameOver = true;
    if (birdEyeButton) birdEyeButton->Object().SetActive(true);
    if (uiElementGroup) uiElementGroup->TurnOn(TurnOnSeconds);

    co_await scene::WaitSeconds(core::TimeDomain::Real, TutorialDelaySeconds);
    if (handleTutorial) co_await handleTutorial();
    if (openRatingIfBuffered) openRatingIfBuffered();
}

void GameOverUI::Restart() {
    if (!_inGameOver || !gameStarter) return;
    // Lowered before the call, because StartGame can change the state before it returns when there
    // is no transition.
    _inGameOver = false;
    gameStarter->StartGame(Level::Current().Value());
}

void GameOverUI::Replay() {
    if (!_inGameOver || !watchReplay) return;
    // The replay's fall comes back to this screen.
    _inGameOver = false;
    if (!watchReplay()) _inGameOver = true;
}

void GameOverUI::RestartWithTurtle() {
    if (!_inGameOver || !gameStarter) return;
    // With an item in hand the run starts at once. Otherwise a video is requested and the flag
    // stays up, so that OnTurtleRewarded can still start the run.
    if (TurtleItemManager::HasItem()) {
        _inGameOver = false;
        gameStarter->StartGameWithTurtle(Level::Current().Value());
        return;
    }
    // Without a ready video the advertising manager reports it and the screen stays as it is.
    AdsManager::Rewarded(TurtleRewardedAdHandler::TurtlePlacement);
}

void GameOverUI::OnTurtleRewarded() {
    // Only a video asked for from the shown screen starts a run, and only once.
    if (!_inGameOver || !gameStarter) return;
    _inGameOver = false;
    _rewardedRun = StartRewardedRun();
    Manager().Tasks().Run(_rewardedRun);
}

scene::Task GameOverUI::StartRewardedRun() {
    // A gem the reward itself earned (the one for watching videos) is revealed on this screen
    // first: the run would cover its stone. The frame lets the reward reach every listener,
    // whatever order they heard it in.
    co_await scene::WaitFrames(1);
    if (waitForReveal) co_await waitForReveal();
    // A reward that leaves no item (a paid amount of 0) starts no run; the screen stays live.
    if (!StartsARun([this] { gameStarter->StartGameWithTurtle(Level::Current().Value()); }))
        _inGameOver = true;
}

void GameOverUI::Skip() {
    if (!_inGameOver || !gameStarter) return;
    if (StartsARun([this] { gameStarter->SkipLevel(); })) _inGameOver = false;
}

void GameOverUI::Main() {
    if (!_inGameOver) return;
    _inGameOver = false;
    ReturnToMainAndFocusOn(MainPage);
}

void GameOverUI::GemCollection() {
    if (!_inGameOver) return;
    _inGameOver = false;
    // The stage select behind it, where the collection's own button is, and the collection at once.
    ReturnToMainAndFocusOn(GemCollectionPage, openGemCollection);
}

void GameOverUI::ToggleBirdEye() {
    if (!_inGameOver) return;
    BirdEyeCam::ToggleBirdEye();
    if (!uiElementGroup) return;
    // Read after the toggle, so this is the new mode: the buttons hide while the bird's-eye view
    // is on and come back when it ends.
    if (BirdEyeCam::BirdEyeOn().Value()) {
        uiElementGroup->TurnOff(BirdEyeGroupSeconds);
    } else {
        uiElementGroup->TurnOn(BirdEyeGroupSeconds);
    }
}

void GameOverUI::ReturnToMainAndFocusOn(int idx, std::function<void()> then) {
    auto covered = [this, idx, then] {
        const bool unloads =
            GameSceneHandler::CheckGamePlaySceneLoaded() || GameSceneHandler::IsGamePlaySceneLoading();
        auto uncover = [this, idx, then] {
            if (transition) transition->PlayTransitionOut();
            if (mainFocusScrollView) mainFocusScrollView->FocusOn(idx);
            if (then) then();
        };
        if (unloads) {
            _uncover = GameSceneHandler::OnUnloadingPlayingSceneDone().First().Subscribe(
                [uncover](const rx::Unit&) { uncover(); });
        }
        GameState::SetState(GameState::State::MainMenu);
        // With no run to unload no unload is reported; the wipe must not stay closed.
        if (!unloads) uncover();
    };
    if (!transition) {
        covered();
        return;
    }
    _toMain = transition->PlayTransitionIn().Subscribe([covered](const rx::Unit&) { covered(); });
}

}  // namespace brindle
