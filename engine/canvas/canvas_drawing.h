#pragma once

#include <glm/vec2.hpp>

namespace brindle::render {
class Frame;
class Renderer;
}  // namespace brindle::render

namespace brindle::canvas {

class PointerRouter;
class Text;

// The player's text size for every canvas of the current engine context, as a factor of 1 or more (1 at
// first). A text is drawn that many times its size as far as its rectangle has room: it grows to
// fill most of its rectangle at most (a margin stays), and one that does not fit at its own size
// keeps that size.
void SetTextScale(float scale);
float TextScale();
// The size in screen pixels `text` is drawn at, from its unscaled size there and its rectangle's
// size in pixels; without fonts to measure with, the unscaled size.
float ScaledTextSize(const render::Renderer* fonts, const Text& text, float pixels, glm::vec2 rectPixels);

// Submits every active root canvas to the frame's canvas pass, canvases by sort order and objects
// in hierarchy order (a parent before its children, siblings in order), so later is on top. A
// Mask wraps its children in a clip or a mask push and its pop. Objects inactive in the hierarchy,
// disabled graphics and graphics with nothing to show (zero size or alpha) are skipped.
//
// `fonts`, when given, measures texts so they are centred vertically in their rect; without it a
// text hangs from its rect's top. `focus`, when given, draws its keys' focus ring right after the
// canvas of the focused selectable, so the canvases above it cover the ring as they cover the
// button. Submitting allocates nothing once the frame's buffers are large enough.
void DrawCanvases(render::Frame& frame, const render::Renderer* fonts = nullptr,
                  const PointerRouter* focus = nullptr);

}  // namespace brindle::canvas
