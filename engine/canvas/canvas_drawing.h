#pragma once

namespace brindle::render {
class Frame;
class Renderer;
}  // namespace brindle::render

namespace brindle::canvas {

// Submits every active root canvas to the frame's canvas pass, canvases by sort order and objects
// in hierarchy order (a parent before its children, siblings in order), so later is on top. A
// Mask wraps its children in a clip or a mask push and its pop. Objects inactive in the hierarchy,
// disabled graphics and graphics with nothing to show (zero size or alpha) are skipped.
//
// `fonts`, when given, measures texts so they are centred vertically in their rect; without it a
// text hangs from its rect's top. Submitting allocates nothing once the frame's buffers are large
// enough.
void DrawCanvases(render::Frame& frame, const render::Renderer* fonts = nullptr);

}  // namespace brindle::canvas
