#pragma once

#include "engine/scene/scene.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class PlayerObject;

// What answers the player during a run: the judgement of every action tap, the try's progress and
// attempt count, and (with art) the effects that show them.
void AddRunFeedback(scene::Scene& scene, PlayerObject& runner, scene::GameObject& hud,
                    const art::ArtLibrary* art);

}  // namespace brindle
