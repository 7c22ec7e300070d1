#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/game_object.h"

namespace brindle {

class GameStarter;

// The Records screen over the whole menus canvas, opened by `openButton` (on the title page).
void BuildRecordsPanel(scene::GameObject& canvasRoot, canvas::Button& openButton,
                       const canvas::Sprite& boxPicture, const canvas::Sprite& buttonPicture,
                       const canvas::Sprite& ringPicture, GameStarter* starter);

}  // namespace brindle
