/*
 * Switches a star's sprite between two sizes and heights as BeforeTap changes, writing only when
 * the choice differs from the last one.
 */
#include "presentation/world/star_picture.h"

#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "world/collectibles.h"

namespace brindle {

void StarPicture::LateUpdate() {
    if (!star || !sprite) return;
    const int low = star->BeforeTap ? 1 : 0;
    if (low == _low) return;
    _low = low;
    sprite->size = low ? lowSize : size;
    GetTransform().SetLocalPosition({0.0f, 0.0f, low ? lowLift : lift});
}

}  // namespace brindle
