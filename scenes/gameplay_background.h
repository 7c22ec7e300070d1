#pragma once

#include "engine/scene/scene.h"

namespace brindle::render {
class Renderer;
}
namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

struct CameraRig;

// The background world of a run on the background camera's layer: the decorations of the stage's
// world as entities with their three systems, and (with art, uploaded into `renderer`) the ground
// plane that cross-fades between worlds and the clouds in front of it. Headless runs keep the
// entities, without meshes, so their counts can be checked.
void AddGamePlayBackground(scene::Scene& scene, const CameraRig& rig, render::Renderer* renderer,
                           const art::ArtLibrary* art);

}  // namespace brindle
