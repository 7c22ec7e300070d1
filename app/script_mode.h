#pragma once

#include "app/options.h"

namespace brindle {

// --headless --script FILE: boots the real game headless (boot scene and all) at fixed 1/60 s frames,
// then runs the script's commands once the boot scene is gone (see app/script_runner.h); with --stage
// a run on that stage has started by then. Exit 0 when
// the script ran to its end, 1 when a command failed, 2 when the script is malformed or the data
// directory cannot be used.
int RunHeadlessScript(const AppOptions& options);

}  // namespace brindle
