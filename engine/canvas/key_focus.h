#pragma once

#include <glm/glm.hpp>

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/rect_transform.h"

namespace brindle::render {
class Frame;
}
namespace brindle::scene {
class GameObject;
}

namespace brindle::canvas {

class Selectable;

// The focus that the arrow keys (or a gamepad) move between the buttons on screen, kept by the
// router. Only a reachable Selectable takes it: active, interactable, on an active canvas, and what
// a press at its centre would reach (so a button under an open panel, the wipe, or scrolled out of
// its mask is skipped, with nothing to list by hand).

// Where the selectable's rect is on the screen (pixels, origin top-left, y down), its ancestors'
// scales included; false when it is not on a canvas.
bool ScreenRectOf(const scene::GameObject& object, Rect& screen);
bool ScreenRectOf(const Selectable& target, Rect& screen);

// Can a press at its centre reach it now?
bool IsReachable(const PointerRouter& router, const Selectable& target);

// Moves the focus to the nearest reachable selectable in `direction` (screen, y down) from the
// focused one, weighing distance across the way twice as much as along it. With no focus, or a
// focused one no longer reachable, `preferred` (when reachable) or the reachable one nearest the
// screen's centre takes it instead. `accept`, when given, limits the selectables considered (a
// screen that keeps the keys to itself). False when nothing took the focus.
using FocusFilter = bool (*)(const Selectable& candidate);
bool MoveFocus(PointerRouter& router, glm::vec2 direction, const Selectable* preferred = nullptr,
               FocusFilter accept = nullptr);

// The focused selectable when it is shown and reachable; null otherwise.
Selectable* ReachableFocus(const PointerRouter& router);

// Presses the focused selectable as a click at its centre would; false when none is reachable or
// a pointer is down.
bool PressFocus(PointerRouter& router);

// A ring around the focused selectable; nothing when none is reachable. DrawCanvases draws it in
// its place among the canvases.
void DrawFocusRing(render::Frame& frame, const PointerRouter& router);

class Canvas;
// The root canvas the reachable focused selectable is drawn on; null when there is none.
const Canvas* RootCanvasOfFocus(const PointerRouter& router);

}  // namespace brindle::canvas
