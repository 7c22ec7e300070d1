#pragma once

#include "engine/scene/scene.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class MapGenerator;
class PlayerObject;

// The in-game tutorial of the first stages on the HUD's canvas (`hud`): the message banner, the
// finger with its cross and ready label, and the manager that holds input and freezes the game.
void AddGamePlayTutorial(scene::Scene& scene, scene::GameObject& hud, PlayerObject& runner, MapGenerator& map,
                         const art::ArtLibrary* art);

}  // namespace brindle
