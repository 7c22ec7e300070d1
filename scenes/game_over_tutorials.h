#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace brindle::canvas {
class Button;
}
namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class GameOverUI;
class GemCollectionViewButton;

// The menus' entry to the gem collection (the menus load before the game-over screen); null without.
GemCollectionViewButton* MenusGemCollectionEntry(scene::SceneManager& scenes);

// The game-over screen's spotlights on its canvas (`root`): the dimming overlay with its close button
// and an explanation beside the turtle, skip and gem collection buttons, and the manager that the
// screen awaits once its buttons are up.
void AddGameOverTutorials(scene::GameObject& root, GameOverUI& ui, canvas::Button& turtle,
                          canvas::Button& skip, canvas::Button& gems, const art::ArtLibrary* art);

}  // namespace brindle
