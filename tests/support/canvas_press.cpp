/*
 * Finds where a canvas object appears on the screen and presses there through the main pointer
 * router. ScreenCentre() walks up the parents for the rects and the canvas, then applies the
 * rects' maps from the outermost inwards.
 */
#include "tests/support/canvas_press.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle::test_support {

glm::vec2 ScreenCentre(const scene::GameObject& object) {
    std::vector<const canvas::RectTransform*> chain;
    const canvas::Canvas* root = nullptr;
    for (const scene::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* rect = o->GetComponent<canvas::RectTransform>()) chain.push_back(rect);
        // Overwritten on the way up, so the outermost canvas wins.
        if (const auto* c = o->GetComponent<canvas::Canvas>()) root = c;
    }
    if (chain.empty() || root == nullptr) {
        ADD_FAILURE() << "ScreenCentre(): " << object.Name() << " has no rect under a canvas";
        return {};
    }
    canvas::DisplayMap map;
    // The chain was gathered from the object upwards; reversed, each map builds on its ancestors'.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) map = (*it)->Map(map);
    return root->CanvasToScreen(map.Apply(chain.front()->GetRect()).Center());
}

void PressCentre(const scene::GameObject& object, const std::function<void()>& held) {
    // Taken once, so the lift lands on the same point even if held() moves the object.
    const glm::vec2 at = ScreenCentre(object);
    canvas::PointerRouter::Main().PointerDown(at);
    if (held) held();
    canvas::PointerRouter::Main().PointerUp(at);
}

}  // namespace brindle::test_support
