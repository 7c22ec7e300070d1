/*
 * Recomputes a canvas's match factor from two aspect ratios every frame. A 1920 by 1080 window
 * over a 1080 by 1080 reference compares 1.78 with 1 and gives 1.0f.
 */
#include "gems/screens/canvas_fit.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/game_object.h"

namespace brindle {

void CanvasFit::Fit() {
    auto* canvas = Object().GetComponent<canvas::Canvas>();
    if (!canvas) return;
    const glm::vec2 screen = canvas::Canvas::ScreenSize();
    const glm::vec2 reference = canvas->referenceResolution;
    if (screen.y <= 0.0f || reference.y <= 0.0f) return;
    canvas->matchWidthOrHeight = screen.x / screen.y >= reference.x / reference.y ? 1.0f : 0.0f;
}

}  // namespace brindle
