#pragma once

#include "art/art_library.h"
#include "engine/render/handles.h"

namespace brindle::render {
class Renderer;
}
namespace brindle::scene {
class GameObject;
}
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

class GateRenderer;

// The pictures of the things on the track besides tiles and markers, and the gates' font. Without
// art the pictures are none (plain quads); without a renderer there is no font.
struct WorldLook {
    art::SpriteRef star, gem, carrot;
    render::FontHandle font;

    // With a renderer, rasterises the bold face for the stage numbers into it.
    static WorldLook Make(render::Renderer* renderer, const art::ArtLibrary* art);
};

// Each adds its picture as a child of a pooled copy's root, so it shows exactly while the copy is
// taken out of its pool.
void AddStarLook(scene::GameObject& root, const WorldLook& look, tween::TweenManager* tweens = nullptr);
void AddGemLook(scene::GameObject& root, const WorldLook& look, tween::TweenManager* tweens = nullptr);
void AddRabbitMarkerLook(scene::GameObject& root, const WorldLook& look);
// The portal and the stage number over a gate's root (which carries Gate).
GateRenderer& AddGateLook(scene::GameObject& root, const WorldLook& look);

}  // namespace brindle
