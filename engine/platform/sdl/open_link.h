#pragma once

#include <functional>
#include <string_view>

namespace brindle::platform {

// Opens a web or mail link in the desktop's browser. Only http, https and mailto links are
// passed on; anything else (file:, custom schemes, text with control characters) is refused and
// logged, since the link is handed to the desktop's opener.
bool OpenLink(std::string_view url);

// True when OpenLink would pass the link on.
bool IsOpenableLink(std::string_view url);

// Tests record links instead of opening a browser; an empty function restores SDL_OpenURL.
using LinkHook = std::function<void(std::string_view)>;
void SetLinkHook(LinkHook hook);

}  // namespace brindle::platform
