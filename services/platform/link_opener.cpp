/*
 * Checks a link, remembers it and passes it to the opener if one is set. The last link and the
 * opener share one session register, so Reset drops both with a single assignment.
 */
#include "services/platform/link_opener.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/sdl/open_link.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Links {
    LinkOpener::Opener opener;
    std::string last;
};

Links& State() {
    return GameSession::Get<Links>();
}

}  // namespace

bool LinkOpener::Open(std::string_view url) {
    Links& links = State();
    links.last.assign(url);
    if (!platform::IsOpenableLink(url)) {
        // At most 200 bytes of a refused link reach the log, however long it is.
        core::LogWarning("LinkOpener: refused \"" + core::Escaped(url.substr(0, 200)) +
                         "\"; only http, https and mailto links open");
        return false;
    }
    if (!links.opener) {
        // Without an opener, recording the link counts as success, so callers show no failure
        // notice.
        core::LogInfo("Link recorded :: " + core::Escaped(url));
        return true;
    }
    return links.opener(url);
}

const std::string& LinkOpener::LastLink() {
    return State().last;
}

void LinkOpener::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}

void LinkOpener::Reset() {
    State() = Links{};
}

}  // namespace brindle
