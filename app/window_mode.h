#pragma once

#include "app/options.h"
#include "app/window_game.h"

namespace brindle {

// The window the options ask for; `hidden` for screenshots.
WindowGameSettings WindowSettingsFrom(const AppOptions& options, bool hidden);
// Makes the data directory of the options the game's (0), or says why it cannot (2).
int UseDataDirectory(const AppOptions& options);

// No mode flags: the game in a resizable window on the main menu (or a run on --stage), until the
// window is closed. Exit 0, 1 when the window cannot be opened, 2 when the data directory cannot
// be used.
int RunWindowed(const AppOptions& options);

}  // namespace brindle
