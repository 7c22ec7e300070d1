#pragma once

#include "engine/scene/scene.h"

namespace brindle::art {
class ArtLibrary;
}
namespace brindle::render {
class Renderer;
}

namespace brindle {

class PlayerObject;
struct CameraRig;

// What answers the player during a run: the judgement of every action tap, the try's progress and
// attempt count, the word over the runner and the progress bar on the HUD, and (with a renderer) the
// bursts, the trail, the fall's dust, cross and shake; the sparks of the clear word and the crown.
void AddRunFeedback(scene::Scene& scene, PlayerObject& runner, scene::GameObject& hud,
                    const CameraRig& cameras, render::Renderer* renderer, const art::ArtLibrary* art);

}  // namespace brindle
