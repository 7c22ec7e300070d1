/*
 * Checks which URLs IsOpenableLink accepts, and that OpenLink hands an accepted link to the link
 * hook while a refused one only leaves a log line. The hook and the log sink are replaced by
 * lambdas that append to local vectors, which are compared after the calls.
 */
#include "engine/platform/sdl/open_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace brindle::platform {
namespace {

TEST(OpenLink, OnlyWebAndMailLinksPass) {
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"mailto:team@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"https://", false},
        {"https:///local", false},
        {"mailto:", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
        {"--help", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.url), c.openable) << c.url;
    // Length alone must refuse this one: the 20-character prefix is fine by itself, and the 3000
    // added letters make 3020.
    EXPECT_FALSE(IsOpenableLink("https://example.org/" + std::string(3000, 'a')));
}

TEST(OpenLink, HookRecordsLinksAndRefusedOnesNeverReachIt) {
    std::vector<std::string> opened, logs;
    SetLinkHook([&](std::string_view url) { opened.emplace_back(url); });
    core::SetLogSink([&](core::LogLevel, std::string_view line) { logs.emplace_back(line); });
    EXPECT_TRUE(OpenLink("https://example.org/credits"));
    EXPECT_FALSE(OpenLink("file:///tmp/x"));
    // The lambdas hold references to the local vectors, so both are removed before any check can
    // end the test early.
    SetLinkHook({});
    core::SetLogSink({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/credits"});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("refused"), std::string::npos);
}

}  // namespace
}  // namespace brindle::platform
