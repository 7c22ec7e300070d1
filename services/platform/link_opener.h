#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brindle {

// Where the game's links (store page, privacy page) go. Every link is checked (http, https or
// mailto only) and remembered as the last one asked for; it reaches the desktop only when the app
// has given an opener, which the windowed game does. Headless runs and tests record, never open.
class LinkOpener {
public:
    using Opener = std::function<bool(std::string_view)>;

    // False when the link was refused or the opener failed.
    static bool Open(std::string_view url);
    // The last link the game asked to open, refused ones included; empty before any.
    static const std::string& LastLink();

    // An empty opener: record only.
    static void SetOpener(Opener opener);
    // As in a new process: record only, no last link.
    static void Reset();
};

}  // namespace brindle
