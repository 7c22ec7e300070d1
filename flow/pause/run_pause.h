#pragma once

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Image;
class Text;
}  // namespace brindle::canvas
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class FocusScrollView;
class GameStarter;
class Transition;

// The pause of a run: game time stops and a small panel offers resume, restart and the menu. Resuming
// hides the panel and counts down in real time before game time runs again, so the player's hand is
// back on the tap first. A window losing its focus pauses the run the same way (and the panel stays
// when the focus comes back). One per run, on the run's HUD.
class RunPause : public scene::Component {
public:
    enum class Phase { Running, Paused, CountingDown };

    explicit RunPause(core::FrameLoop& loop = core::MainLoop()) : _loop(loop) {}

    // Set in the scene.
    pelago::ui::UIElementGroup* panel = nullptr;
    canvas::Text* countdownText = nullptr;
    // A dark copy under the number, so it reads on a pale track too; optional.
    canvas::Text* countdownShadow = nullptr;
    // The dark disc the number stands on, so it reads over the cream track and every ground.
    canvas::Image* countdownPlate = nullptr;
    GameStarter* gameStarter = nullptr;
    Transition* transition = nullptr;
    FocusScrollView* mainFocusScrollView = nullptr;
    int countdownSteps = 3;
    float stepSeconds = 0.5f;
    float panelSeconds = 0.15f;

    // The pause of the run being played; none outside a run.
    static RunPause* Current();

    Phase CurrentPhase() const { return _phase; }
    // Game time is held by the pause (the panel or the countdown).
    bool HoldsTime() const { return _phase != Phase::Running; }
    // What the countdown shows now ("3", "2", "1"); empty when it is not counting.
    std::string CountdownShown() const;

    // Only while a run is being played; from the countdown it shows the panel again. False when
    // there is nothing to pause.
    bool Pause();
    void Resume();
    void Restart();
    void Menu();
    // Escape and the gamepad's B or Start: pause a running run, resume a paused one. False when the
    // key is not the pause's.
    bool Toggle();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();
    void HideCountdown();
    void GiveTimeBack();
    // Leaves the pause for a wipe: game time runs again so the next scene starts on it.
    void Leave();

    core::FrameLoop& _loop;
    Phase _phase = Phase::Running;
    float _savedScale = 1.0f;
    float _countdownLeft = 0.0f;
    float _sinceResume = 0.0f;
    rx::Subscription _toMain;
    rx::Subscription _uncover;
};

}  // namespace brindle
