#pragma once

#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

// The Options panel over a whole canvas, opened by `openButton`: the sound and push switches, the
// music and effects volumes, the tap keys, reduce motion, high contrast, text size, game speed and
// the ghost, one row each (two columns in a wide window, one in a tall one). Its controls are named
// for scripts: OptionsSoundToggle, OptionsPushToggle, OptionsMusicSlider, OptionsEffectsSlider,
// OptionsTapKeys (the first tap key), OptionsTapKey2, OptionsReduceMotion, OptionsHighContrast,
// OptionsTextScale, OptionsGameSpeed, OptionsGhost, and OptionsCloseButton.
void BuildOptionsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton, const art::ArtLibrary* art);

// A canvas of its own for the panel over a screen whose canvas has no portrait layout (the HUD's),
// laid out as the menus are: `sortOrder` puts it over that screen.
scene::GameObject& AddOptionsCanvas(scene::Scene& scene, const char* name, int sortOrder);

}  // namespace brindle
