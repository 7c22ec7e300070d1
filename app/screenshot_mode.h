#pragma once

#include "app/options.h"

namespace brindle {

// --screenshot PATH --frames N: the game in a hidden window of --width x --height, N frames of a
// fixed 1/60 s (on the main menu, or a run on --stage), then the last frame as a PNG at PATH.
// Exit 0 when the PNG was written, 1 otherwise, 2 when the data directory cannot be used.
int RunScreenshot(const AppOptions& options);

}  // namespace brindle
