#include "state/tap_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/context/context.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

// A stored list comes from a file anyone can edit: what cannot be a tap key is dropped with a log
// line and the clean list written back; a clean list is taken as it is.
TEST(TapKeys, StoredListsAreCheckedOnLoad) {
    struct Case {
        const char* stored;
        const char* loaded;
        const char* why;  // the log line's telling part; null: no line
    };
    const std::vector<Case> cases = {
        {"z", "z", nullptr},
        {"z,kp_5", "z,kp_5", nullptr},
        {"escape,x", "x", "kept for the menus"},
        {"left", "space,enter", "no key left"},
        {"zz,x", "x", "is no key"},
        {"x,x", "x", "twice"},
        {"a,b,c", "a,b", "one key too many"},
        {",,", "space,enter", "no key left"},
        {"p,f11", "space,enter", "kept for the menus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs::testing::TempStore store;
        prefs::Store().SetString(TapKeys::Key, c.stored);
        engine::Context context;
        std::optional<test_support::ExpectLog> warning;
        if (c.why) warning.emplace(core::LogLevel::Warning, c.why);
        EXPECT_EQ(TapKeys::Stored().Value(), c.loaded);
        EXPECT_EQ(prefs::Store().GetString(TapKeys::Key, ""), c.loaded);
    }
}

TEST(TapKeys, CaptureBindsOneOrTwoKeysAndRefusesTheMenusKeys) {
    prefs::testing::TempStore store;
    engine::Context context;
    EXPECT_TRUE(TapKeys::Taps("space"));
    EXPECT_FALSE(TapKeys::Capture("z"));  // nothing waits

    TapKeys::BeginCapture(0);
    EXPECT_FALSE(TapKeys::Capture("escape"));
    EXPECT_FALSE(TapKeys::Capture("up"));
    EXPECT_EQ(TapKeys::CaptureSlot().Value(), 0);  // still waiting
    EXPECT_TRUE(TapKeys::Capture("z"));
    EXPECT_EQ(TapKeys::CaptureSlot().Value(), -1);
    EXPECT_EQ(prefs::Store().GetString(TapKeys::Key, ""), "z,enter");
    EXPECT_TRUE(TapKeys::Taps("z"));
    EXPECT_FALSE(TapKeys::Taps("space"));

    // The first key pressed for the second slot leaves one key.
    TapKeys::BeginCapture(1);
    EXPECT_TRUE(TapKeys::Capture("z"));
    EXPECT_EQ(TapKeys::Stored().Value(), "z");
    TapKeys::BeginCapture(1);
    EXPECT_TRUE(TapKeys::Capture("left_shift"));
    EXPECT_EQ(TapKeys::Stored().Value(), "z,left_shift");
    TapKeys::BeginCapture(0);
    TapKeys::CancelCapture();
    EXPECT_FALSE(TapKeys::Capture("x"));
    EXPECT_EQ(TapKeys::Stored().Value(), "z,left_shift");
}

}  // namespace
}  // namespace brindle
