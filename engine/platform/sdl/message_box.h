#pragma once

#include <string>

namespace brindle::platform {

// Shows `text` in the desktop's error box and waits until it is closed: a game started from a menu
// has no terminal to read its stderr on. Nothing is shown (and nothing waits) when there is no
// display, when stderr is a terminal (the line is on it already), or under CI (the CI variable set).
// True when the box was shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace brindle::platform
