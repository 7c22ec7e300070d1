#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"

namespace brindle {

class CreditsButton;

// The credits panel ("CreditsPanel", closed by "CreditsCloseButton") over the canvas of
// `canvasRoot`, opened by `openButton`, which gets the CreditsButton component.
CreditsButton& BuildCreditsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton,
                                 const canvas::Sprite& boxPicture, const canvas::Sprite& buttonPicture);

}  // namespace brindle
