/*
 * Checks the form of a link, then passes it either to a replaceable hook or to SDL_OpenURL. The
 * hook sits in a function-local static behind one mutex, which OpenLink and SetLinkHook both take.
 */
#include "engine/platform/sdl/open_link.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace brindle::platform {
namespace {

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

LinkHook& Hook() {
    static LinkHook hook;
    return hook;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    if (url.size() > 2048) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7;
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
    return false;
}

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) {
        core::LogWarning("OpenLink(): refused \"" + std::string(url.substr(0, 200)) +
                         "\"; only http, https and mailto links open");
        return false;
    }
    {
        // The lock is held while the hook runs and is not recursive, so a hook must not call
        // OpenLink or SetLinkHook itself.
        std::lock_guard lock(HookMutex());
        if (Hook()) {
            Hook()(url);
            return true;
        }
    }
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        core::LogWarning("OpenLink(): SDL_OpenURL failed: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

void SetLinkHook(LinkHook hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

}  // namespace brindle::platform
