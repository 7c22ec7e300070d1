#pragma once

#include "app/options.h"

namespace brindle {

// --headless --autoplay: one run from --stage played by the autopilot until it enters
// --until-stage (or falls on --fail-at-stage), then one JSON line on stdout. Exit 0 when the run
// went as asked, 1 when it did not, 2 when the data directory cannot be used.
int RunHeadlessAutoplay(const AppOptions& options);

}  // namespace brindle
