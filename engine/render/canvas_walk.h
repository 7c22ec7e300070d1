#pragma once

#include <algorithm>
#include <array>

#include "engine/render/frame.h"

namespace brindle::render {

// Runs through the canvas commands in order, keeping the clip and mask stacks balanced for every
// backend: a pop without a push is dropped, pushes left open are popped at the end, and pushes
// past the fixed depth are ignored together with their pops. The visitor gets:
//   Draw(command, clip)              an image or a text; clip is the intersected clip or nullptr
//   Clip(clip)                       the clip changed (nullptr = none)
//   PushMask(command, depth)         draw the shape into the mask; depth counts from 1
//   PopMask(command, depth)          remove it again (command is the matching push)
// Returns how many commands were unbalanced.
template <typename Visitor>
int WalkCanvas(const Frame& frame, Visitor& visitor) {
    constexpr int MaxDepth = 32;
    std::array<Rect, MaxDepth> clips{};
    int clipDepth = 0, clipOverflow = 0;
    std::array<const CanvasCommand*, MaxDepth> masks{};
    int maskDepth = 0, maskOverflow = 0;
    int unbalanced = 0;
    auto currentClip = [&]() -> const Rect* { return clipDepth > 0 ? &clips[clipDepth - 1] : nullptr; };

    for (const CanvasCommand& command : frame.Canvas()) {
        switch (command.kind) {
            case CanvasCommandKind::Image:
            case CanvasCommandKind::Text:
                visitor.Draw(command, currentClip());
                break;
            case CanvasCommandKind::PushClip: {
                if (clipDepth == MaxDepth) {
                    ++clipOverflow;
                    break;
                }
                Rect r = command.rect;
                if (const Rect* outer = currentClip()) {
                    const float x0 = std::max(r.x, outer->x), y0 = std::max(r.y, outer->y);
                    const float x1 = std::min(r.x + r.width, outer->x + outer->width);
                    const float y1 = std::min(r.y + r.height, outer->y + outer->height);
                    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                }
                clips[clipDepth++] = r;
                visitor.Clip(currentClip());
                break;
            }
            case CanvasCommandKind::PopClip:
                if (clipOverflow > 0) {
                    --clipOverflow;
                } else if (clipDepth == 0) {
                    ++unbalanced;
                } else {
                    --clipDepth;
                    visitor.Clip(currentClip());
                }
                break;
            case CanvasCommandKind::PushMask:
                if (maskDepth == MaxDepth) {
                    ++maskOverflow;
                    break;
                }
                masks[maskDepth++] = &command;
                visitor.PushMask(command, maskDepth);
                break;
            case CanvasCommandKind::PopMask:
                if (maskOverflow > 0) {
                    --maskOverflow;
                } else if (maskDepth == 0) {
                    ++unbalanced;
                } else {
                    visitor.PopMask(*masks[maskDepth - 1], maskDepth);
                    --maskDepth;
                }
                break;
        }
    }
    unbalanced += maskDepth + clipDepth;
    while (maskDepth > 0) {
        visitor.PopMask(*masks[maskDepth - 1], maskDepth);
        --maskDepth;
    }
    if (clipDepth > 0) visitor.Clip(nullptr);
    return unbalanced;
}

}  // namespace brindle::render
