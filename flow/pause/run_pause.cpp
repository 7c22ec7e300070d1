#include "flow/pause/run_pause.h"

#include <cmath>

#include "engine/canvas/graphic.h"
#include "engine/core/application_events.h"
#include "engine/scene/game_object.h"
#include "flow/level_flow/game_scene_handler.h"
#include "flow/level_flow/game_starter.h"
#include "state/game_state.h"
#include "state/level.h"
#include "state/session.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/transition.h"

namespace brindle {
namespace {

struct CurrentRunPause {
    RunPause* pause = nullptr;
};

RunPause*& CurrentPause() {
    return GameSession::Get<CurrentRunPause>().pause;
}

// Where the game-over screen's menu button leads too: the title page.
constexpr int MenuPage = 1;

}  // namespace

RunPause* RunPause::Current() {
    return CurrentPause();
}

void RunPause::Awake() {
    CurrentPause() = this;
}

void RunPause::Start() {
    HideCountdown();
    // Away from the window in the middle of a run: it waits on the panel, not on the clock.
    core::ApplicationEvents::OnFocus
        .Subscribe([this](bool focused) {
            if (!focused) (void)Pause();
        })
        .AddTo(Lifetime());
}

void RunPause::OnDestroy() {
    if (CurrentPause() == this) CurrentPause() = nullptr;
    // The run ends while paused (restart, menu): the next one must not start frozen.
    if (HoldsTime()) _loop.GetClock().SetTimeScale(1.0f);
}

std::string RunPause::CountdownShown() const {
    if (_phase != Phase::CountingDown) return {};
    return std::to_string(static_cast<int>(std::ceil(_countdownLeft / stepSeconds)));
}

bool RunPause::Pause() {
    if (GameState::CurrentState().Value() != GameState::State::Playing) return false;
    switch (_phase) {
        case Phase::Paused:
            return true;
        case Phase::CountingDown:
            // Time is still held from the first pause; only the panel comes back.
            HideCountdown();
            break;
        case Phase::Running:
            // A wipe is starting or ending a run: there is nothing to stop yet.
            if (transition && transition->IsPlaying()) return false;
            _savedScale = _loop.GetClock().TimeScale();
            _loop.GetClock().SetTimeScale(0.0f);
            break;
    }
    _phase = Phase::Paused;
    if (panel) panel->TurnOn(panelSeconds);
    return true;
}

void RunPause::Resume() {
    if (_phase != Phase::Paused) return;
    if (panel) panel->TurnOff(panelSeconds);
    _phase = Phase::CountingDown;
    _countdownLeft = static_cast<float>(countdownSteps) * stepSeconds;
    _sinceResume = 0.0f;
    ShowCountdown();
}

bool RunPause::Toggle() {
    if (_phase == Phase::Paused) {
        Resume();
        return true;
    }
    return Pause();
}

void RunPause::Update() {
    if (_phase != Phase::CountingDown) return;
    _countdownLeft -= _loop.GetClock().UnscaledDeltaTime();
    _sinceResume += _loop.GetClock().UnscaledDeltaTime();
    if (_countdownLeft > 0.0f) {
        ShowCountdown();
        return;
    }
    GiveTimeBack();
}

void RunPause::ShowCountdown() {
    // Not over the panel while it fades: the number comes once the panel has gone.
    const bool shown = _sinceResume >= panelSeconds;
    for (canvas::Text* text : {countdownShadow, countdownText}) {
        if (!text) continue;
        text->Object().SetActive(shown);
        text->text = CountdownShown();
    }
    if (countdownPlate) countdownPlate->Object().SetActive(shown);
}

void RunPause::HideCountdown() {
    for (canvas::Text* text : {countdownShadow, countdownText})
        if (text) text->Object().SetActive(false);
    if (countdownPlate) countdownPlate->Object().SetActive(false);
}

void RunPause::GiveTimeBack() {
    _phase = Phase::Running;
    HideCountdown();
    // Still the 0 set here: ours to undo (the tutorial may have frozen time before the pause).
    if (_loop.GetClock().TimeScale() == 0.0f) _loop.GetClock().SetTimeScale(_savedScale);
}

void RunPause::Leave() {
    if (panel) panel->TurnOff(panelSeconds);
}

void RunPause::Restart() {
    if (_phase != Phase::Paused || !gameStarter) return;
    Leave();
    // Time stays stopped behind the wipe; the run's scene goes with it and gives time back then.
    gameStarter->StartGame(Level::Current().Value());
}

void RunPause::Menu() {
    if (_phase != Phase::Paused) return;
    Leave();
    FocusScrollView* view = mainFocusScrollView;
    Transition* wipe = transition;
    auto covered = [view, wipe] {
        // This component goes with the run's scene; what happens after is held by the static stream.
        GameSceneHandler::OnUnloadingPlayingSceneDone()
            .First()
            .Subscribe([view, wipe](const rx::Unit&) {
                if (wipe) wipe->PlayTransitionOut();
                if (view) view->FocusOn(MenuPage);
            })
            .Detach();
        GameState::SetState(GameState::State::MainMenu);
    };
    if (!wipe) {
        covered();
        return;
    }
    _toMain = wipe->PlayTransitionIn().Subscribe([covered](const rx::Unit&) { covered(); });
}

}  // namespace brindle
