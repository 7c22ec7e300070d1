/*
 * Turns a UI object's place on the screen into a stereo pan.
 */
#include "presentation/audio/screen_pan.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/key_focus.h"

namespace brindle {

float ScreenPan(const scene::GameObject& object, float width) {
    canvas::Rect rect;
    const float screen = canvas::Canvas::ScreenSize().x;
    if (screen <= 0.0f || !canvas::ScreenRectOf(object, rect)) return 0.0f;
    // With a width of 0.5 on a screen 1280 wide, a centre at 960 is 0.75 across and gives a pan of
    // 0.25. A centre beyond an edge counts as being at that edge.
    const float across = std::clamp(rect.Center().x / screen, 0.0f, 1.0f);
    return (across * 2.0f - 1.0f) * width;
}

}  // namespace brindle
