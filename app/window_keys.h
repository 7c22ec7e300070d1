#pragma once

#include <string>

#include "engine/platform/sdl/input.h"
#include "engine/rx/subscription.h"

namespace brindle {

class RewardedVideoStandIn;

// The screens whose buttons keys press.
enum class KeyScreen { None, Title, StageSelect, GameOver };

// The named button a key presses on a screen.
struct KeyTarget {
    // Empty: the key presses no button there.
    std::string button;
    // The stage select page that must be in view before the button can be pressed; -1: any.
    int stagePage = -1;
};

// Title: Space/Enter play, Right opens the stage select. Stage select: Left/Right turn the page,
// Space/Enter start the first stage not yet cleared (`nextLevel`, at most the last stage). Game
// over: Space/Enter restart, Escape goes to the menu. Space/Enter mean this while no focus is shown,
// the arrows when the focus has nowhere further to go that way.
KeyTarget KeyTargetOn(platform::Key key, KeyScreen screen, int nextLevel);

// The stand-in video of the ads; none before the game has booted.
RewardedVideoStandIn* FindVideo();

// What the keys (and a gamepad, through the same keys) do on the screen shown. The arrows move a
// visible focus between the buttons a press could reach; the first arrow shows it on the screen's
// main button. Space/Enter press the focused button, or the screen's main one with no focus shown.
// Escape goes back: it closes the video, a gem window or a panel, pauses or resumes a run, leaves
// the stage select. During a run (not paused) the arrows do nothing and Space/Enter tap.
class WindowKeys {
public:
    WindowKeys();

    bool Back();
    bool Confirm();
    void Arrow(platform::Key arrow);
    void PauseRun();
    // A stage button whose page a key just brought into view is pressed once that page is laid out:
    // call once a frame before the input.
    void PressStageButtonInView();

private:
    bool PressKeyTarget(platform::Key key);

    // A stage button whose page was just brought into view; pressed once that page is laid out.
    std::string _stageButtonToPress;
    rx::Lifetime _states;
};

}  // namespace brindle
