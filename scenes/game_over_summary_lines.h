#pragma once

#include "engine/scene/game_object.h"

namespace brindle {

// The game-over screen's lines about the try (what went wrong, attempt, progress, best), laid out
// under the stage text and along the bottom, on `panel`, the screen's animated group.
void AddGameOverSummary(scene::GameObject& root, scene::GameObject& panel);

}  // namespace brindle
