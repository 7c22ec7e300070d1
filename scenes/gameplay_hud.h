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

// The in-game HUD on a canvas of its own: the stage label and the star slots at the top (hidden
// while the runner is dead), the crown that drops onto the slots and the clear text. Without art
// the pictures are plain rectangles; without fonts the clear word's letters keep a fixed pitch.
// Returns the canvas' root.
scene::GameObject& AddGamePlayHud(scene::Scene& scene, PlayerObject& runner, const art::ArtLibrary* art,
                                  const render::Renderer* fonts = nullptr);

}  // namespace brindle
