#pragma once

#include "engine/render/texture.h"

namespace brindle::art {

// The game's icon at `size` x `size` pixels: the runner on a short turning track against the sky of
// a rounded square, drawn from shapes at each size instead of scaled, so small sizes stay sharp.
render::TextureDesc MakeIcon(int size);

}  // namespace brindle::art
