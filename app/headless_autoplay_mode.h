#pragma once

#include "app/options.h"

namespace brindle {

// --headless --autoplay: one run from --stage played by the autopilot until it enters
// --until-stage (or falls on --fail-at-stage), then one JSON line on stdout. Exit 0 when the run
// went as asked, 1 when it did not, 2 when the data directory cannot be used.
int RunHeadlessAutoplay(const AppOptions& options);

// --headless --replay FILE: the file's run played from its stage's start as recorded, then the same
// JSON line an autoplay run prints. Exit 0 when it played as recorded; 1, after one line on stderr,
// when the file is refused or the run went otherwise; 2 when the data directory cannot be used.
int RunHeadlessReplay(const AppOptions& options);

}  // namespace brindle
