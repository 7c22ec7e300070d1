#pragma once

#include "engine/scene/scene.h"

namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class GhostRun;
struct CameraRig;

// The ghost of the stage's best run (GhostRun) and, with art, its picture facing the rig's camera.
GhostRun& AddGamePlayGhost(scene::Scene& scene, const CameraRig& cameras, const art::ArtLibrary* art);

}  // namespace brindle
