/*
 * Passes a percent on as the canvases' text scale, 150 becoming 1.5, until the component's
 * lifetime ends.
 */
#include "ui/text_size_follower.h"

#include "engine/canvas/canvas_drawing.h"

namespace brindle {

void TextSizeFollower::Start() {
    if (percent == nullptr) return;
    percent->Subscribe([](const int& p) { canvas::SetTextScale(static_cast<float>(p) / 100.0f); })
        .AddTo(Lifetime());
}

}  // namespace brindle
