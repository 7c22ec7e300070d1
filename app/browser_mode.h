#pragma once

#include "app/options.h"

namespace brindle {

// The game in a browser tab, on a canvas the size the page gives it. The page's frame callback
// drives it: main hands the loop over and returns, and the game runs until the tab closes. With
// --script the script runs one fixed frame per browser frame, its lines on the console, and the game
// ends by calling the page's Module.onExit with the script's code once the stored data has reached IndexedDB.
int RunInBrowser(const AppOptions& options);

}  // namespace brindle
