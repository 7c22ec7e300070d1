#pragma once

#include <functional>

#include "app/options.h"
#include "app/window_game.h"

namespace brindle {

// The window the options ask for; `hidden` for screenshots.
WindowGameSettings WindowSettingsFrom(const AppOptions& options, bool hidden);
// Runs the --script of the options in the window, one fixed 1/60 s frame per script frame, each
// drawn and shown (unless `present` is false), then `afterFrame` (the browser waits for its next
// frame there). The script's exit code; 1 when the game did not boot.
int RunScriptInWindow(WindowGame& game, const AppOptions& options, bool present,
                      const std::function<void()>& afterFrame = {});
// Makes the data directory of the options the game's (0), or says why it cannot (2).
int UseDataDirectory(const AppOptions& options);

// No mode flags: the game in a resizable window on the main menu (or a run on --stage), until the
// window is closed. Exit 0, 1 when the window cannot be opened, 2 when the data directory cannot
// be used.
int RunWindowed(const AppOptions& options);

}  // namespace brindle
