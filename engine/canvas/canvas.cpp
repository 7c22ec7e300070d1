#include "engine/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/slot_store.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

// The running game's screen and canvases: the current engine context's.
struct Canvases {
    glm::vec2 screen{800.0f, 600.0f};
    std::vector<Canvas*> enabled;
    std::vector<Canvas*> roots;  // ActiveRoots()'s answer, kept to allocate nothing a frame

    Canvases() {
        enabled.reserve(16);
        roots.reserve(16);
    }
};

Canvases& State() {
    return core::ContextSlots().Get<Canvases>();
}

glm::vec2& Screen() {
    return State().screen;
}

std::vector<Canvas*>& EnabledCanvases() {
    return State().enabled;
}

std::vector<Canvas*>& Roots() {
    return State().roots;
}

}  // namespace

void Canvas::SetScreenSize(glm::vec2 pixels) {
    // A minimised window reports 0; keep the UI's units finite.
    Screen() = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 Canvas::ScreenSize() {
    return Screen();
}

bool Canvas::IsPortrait() const {
    const glm::vec2 screen = ScreenSize();
    return scaleMode == ScaleMode::ScaleWithScreenSize && screenMatchMode == ScreenMatchMode::Expand &&
           portraitReferenceResolution.x > 0.0f && portraitReferenceResolution.y > 0.0f &&
           screen.y > screen.x;
}

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
    const glm::vec2 reference =
        glm::max(IsPortrait() ? portraitReferenceResolution : referenceResolution, glm::vec2(1.0f));
    const glm::vec2 screen = ScreenSize();
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / reference.x, screen.y / reference.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    const float k = ScaleFactor();
    // On a 600 pixel high screen at scale 2, pixel (100, 100) becomes (50, 250).
    return {screen.x / k, (ScreenSize().y - screen.y) / k};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 point) const {
    const float k = ScaleFactor();
    return {point.x * k, ScreenSize().y - point.y * k};
}

void Canvas::Awake() {
    if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

std::span<Canvas* const> Canvas::ActiveRoots() {
    std::vector<Canvas*>& roots = Roots();
    roots.clear();
    for (Canvas* canvas : EnabledCanvases()) {
        bool nested = false;
        for (scene::GameObject* o = canvas->Object().Parent(); o && !nested; o = o->Parent()) {
            // Looks at all ancestors, not just the parent, and tests only for the component, not
            // whether that canvas is enabled.
            nested = o->GetComponent<Canvas>() != nullptr;
        }
        if (!nested) roots.push_back(canvas);
    }
    // Insertion sort: stable (equal sort orders keep their enabling order) and without the buffer
    // std::stable_sort may allocate.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        std::size_t j = i;
        for (; j > 0 && roots[j - 1]->sortOrder > canvas->sortOrder; --j) roots[j] = roots[j - 1];
        roots[j] = canvas;
    }
    return roots;
}

}  // namespace brindle::canvas
