#pragma once

#include "engine/scene/game_object.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class RunPause;

// The run's pause panel on the HUD's canvas (its root): a dimmed backdrop that takes every press, a
// box with Resume, Restart and Menu, and the countdown's big number; and the RunPause driving them.
RunPause& AddPausePanel(scene::GameObject& hudRoot, const art::ArtLibrary* art);

}  // namespace brindle
