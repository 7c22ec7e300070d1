#include "engine/canvas/key_focus.h"

#include <cmath>
#include <limits>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/frame.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

// Deeper UI trees than this are not built; their buttons take no focus.
constexpr int MaxDepth = 32;
constexpr float RingPixels = 4.0f;
// White: the stage select already marks the next stage in gold.
constexpr glm::vec4 RingColor{1.0f, 1.0f, 1.0f, 1.0f};
// A dark line outside the light one, so the ring shows on snow and on night alike.
constexpr glm::vec4 RingShadow{0.05f, 0.05f, 0.10f, 0.85f};

const Selectable* SelectableAt(const PointerRouter& router, glm::vec2 screen) {
    const Graphic* hit = router.Raycast(screen);
    for (const scene::GameObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent())
        if (const auto* s = o->GetComponent<Selectable>(); s && s->IsLive()) return s;
    return nullptr;
}

struct Best {
    const Selectable* target = nullptr;
    float score = std::numeric_limits<float>::max();
};

// Every reachable selectable under `object`, scored by `score` (lower wins; negative skips).
template <typename Score>
void Visit(const PointerRouter& router, const scene::GameObject& object, Score& score, FocusFilter accept,
           Best& best) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* s = object.GetComponent<Selectable>();
        s && s->IsLive() && s->interactable && (accept == nullptr || accept(*s))) {
        Rect rect;
        if (ScreenRectOf(*s, rect) && IsReachable(router, *s)) {
            const float value = score(*s, rect);
            if (value >= 0.0f && value < best.score) best = {s, value};
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(router, object.Child(i), score, accept, best);
}

template <typename Score>
const Selectable* BestReachable(const PointerRouter& router, FocusFilter accept, Score score) {
    Best best;
    for (const Canvas* canvas : Canvas::ActiveRoots()) Visit(router, canvas->Object(), score, accept, best);
    return best.target;
}

void Bar(render::Frame& frame, float x, float y, float w, float h, glm::vec4 color) {
    frame.CanvasImage({x, y, w, h}, render::TextureHandle{}, color);
}

void Ring(render::Frame& frame, const Rect& r, float width, glm::vec4 color) {
    const float x = r.min.x - width, y = r.min.y - width;
    const float w = r.size.x + 2.0f * width, h = r.size.y + 2.0f * width;
    Bar(frame, x, y, w, width, color);
    Bar(frame, x, y + h - width, w, width, color);
    Bar(frame, x, y + width, width, h - 2.0f * width, color);
    Bar(frame, x + w - width, y + width, width, h - 2.0f * width, color);
}

}  // namespace

bool ScreenRectOf(const Selectable& target, Rect& screen) {
    return ScreenRectOf(target.Object(), screen);
}

bool ScreenRectOf(const scene::GameObject& object, Rect& screen) {
    const RectTransform* chain[MaxDepth];
    int depth = 0;
    const Canvas* root = nullptr;
    for (const scene::GameObject* o = &object; o; o = o->Parent()) {
        if (const auto* rect = o->GetComponent<RectTransform>()) {
            if (depth == MaxDepth) return false;
            chain[depth++] = rect;
        }
        if (const auto* c = o->GetComponent<Canvas>()) root = c;
    }
    if (depth == 0 || root == nullptr || object.GetComponent<RectTransform>() == nullptr) return false;
    DisplayMap map;
    for (int i = depth - 1; i >= 0; --i) map = chain[i]->Map(map);
    const Rect display = map.Apply(chain[0]->GetRect());
    // Canvas units are y up: the rect's top left on screen comes from its min x and max y.
    const glm::vec2 topLeft = root->CanvasToScreen({display.min.x, display.Max().y});
    const glm::vec2 bottomRight = root->CanvasToScreen({display.Max().x, display.min.y});
    screen = {topLeft, bottomRight - topLeft};
    return screen.size.x > 0.0f && screen.size.y > 0.0f;
}

bool IsReachable(const PointerRouter& router, const Selectable& target) {
    Rect rect;
    if (!ScreenRectOf(target, rect)) return false;
    const glm::vec2 centre = rect.Center();
    const glm::vec2 window = Canvas::ScreenSize();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > window.x || centre.y > window.y) return false;
    return SelectableAt(router, centre) == &target;
}

Selectable* ReachableFocus(const PointerRouter& router) {
    Selectable* focused = router.Focused();
    if (focused == nullptr || !focused->interactable || !IsReachable(router, *focused)) return nullptr;
    return focused;
}

bool MoveFocus(PointerRouter& router, glm::vec2 direction, const Selectable* preferred, FocusFilter accept) {
    const Selectable* from = ReachableFocus(router);
    if (from != nullptr && accept != nullptr && !accept(*from)) from = nullptr;
    Rect fromRect;
    if (from == nullptr || !ScreenRectOf(*from, fromRect)) {
        const Selectable* first = preferred;
        if (first == nullptr || !first->interactable || !IsReachable(router, *first) ||
            (accept != nullptr && !accept(*first))) {
            const glm::vec2 middle = Canvas::ScreenSize() * 0.5f;
            first = BestReachable(router, accept, [middle](const Selectable&, const Rect& rect) {
                return glm::length(rect.Center() - middle);
            });
        }
        router.SetFocused(const_cast<Selectable*>(first));
        return first != nullptr;
    }
    const glm::vec2 start = fromRect.Center();
    const glm::vec2 way = glm::normalize(direction);
    const Selectable* next = BestReachable(router, accept, [&](const Selectable& s, const Rect& rect) {
        if (&s == from) return -1.0f;
        const glm::vec2 delta = rect.Center() - start;
        const float along = glm::dot(delta, way);
        // Only what lies ahead by more than a quarter of the focused one's size that way.
        const float half =
            std::abs(way.x) * fromRect.size.x * 0.25f + std::abs(way.y) * fromRect.size.y * 0.25f;
        if (along <= half) return -1.0f;
        const float across = glm::length(delta - along * way);
        return along + 2.0f * across;
    });
    if (next == nullptr) return false;
    router.SetFocused(const_cast<Selectable*>(next));
    return true;
}

bool PressFocus(PointerRouter& router) {
    Selectable* focused = ReachableFocus(router);
    Rect rect;
    if (focused == nullptr || router.IsPointerDown() || !ScreenRectOf(*focused, rect)) return false;
    // A press in its middle would set a slider to half way; the keys step it instead.
    if (focused->TracksPointer()) return true;
    router.PointerDown(rect.Center());
    router.PointerUp(rect.Center());
    return true;
}

const Canvas* RootCanvasOfFocus(const PointerRouter& router) {
    const Selectable* focused = ReachableFocus(router);
    const Canvas* root = nullptr;
    for (const scene::GameObject* o = focused ? &focused->Object() : nullptr; o; o = o->Parent())
        if (const auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

void DrawFocusRing(render::Frame& frame, const PointerRouter& router) {
    const Selectable* focused = ReachableFocus(router);
    Rect rect;
    if (focused == nullptr || !ScreenRectOf(*focused, rect)) return;
    Ring(frame, {rect.min - glm::vec2(RingPixels), rect.size + glm::vec2(2.0f * RingPixels)}, 2.0f,
         RingShadow);
    Ring(frame, rect, RingPixels, RingColor);
}

}  // namespace brindle::canvas
