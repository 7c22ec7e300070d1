#pragma once

#include "art/sprite_sheet.h"

namespace brindle::art {

namespace regions {
inline constexpr const char* TurtleItem = "turtle_item";    // the slow-run item: a turtle
inline constexpr const char* TurtleVideo = "turtle_video";  // a video to watch for more items
inline constexpr const char* SkipStage = "skip_stage";      // skip to the next stage
}  // namespace regions

// The pictures of the game-over screen's item buttons, in their own colours.
SpriteSheet MakeItemButtonSheet();

}  // namespace brindle::art
