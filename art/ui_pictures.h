#pragma once

#include "art/sprite_sheet.h"
#include "engine/render/frame.h"

namespace brindle::art {

namespace regions {
inline constexpr const char* Panel = "panel";
inline constexpr const char* Button = "button";
inline constexpr const char* ArrowLeft = "arrow_left";
inline constexpr const char* ArrowRight = "arrow_right";
inline constexpr const char* StarMark = "star_mark";
inline constexpr const char* StarMarkEmpty = "star_mark_empty";
inline constexpr const char* CrownMark = "crown_mark";
inline constexpr const char* Iris = "iris";
inline constexpr const char* Ring = "ring";
inline constexpr const char* FallMark = "fall_mark";
inline constexpr const char* Finger = "finger";
inline constexpr const char* NotYet = "not_yet";
}  // namespace regions

// UI pictures in white (tinted by the canvas) unless they carry their own colour: the rounded
// panel and button for 9-slicing, a rounded ring to frame a button (9-sliced too), page arrows, the
// star and crown marks, and the iris mask; in their own colours, the mark of where the runner fell
// (a red pin ring with a cross), the tutorial's pointing finger (white with a dark outline, so it
// reads on every track and ground) and its "not yet" sign (a red disc with a white bar).
SpriteSheet MakeUiSheet();

// Borders for drawing "panel" and "button" as 9-slices (texture pixels).
render::NineSlice PanelSlice();
render::NineSlice ButtonSlice();
render::NineSlice RingSlice();

}  // namespace brindle::art
