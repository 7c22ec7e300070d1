#include "state/ghost_setting.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "engine/context/context.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

// The stored switch comes from a file anyone can edit: absent it is on, out of range it is clamped,
// logged and written back (a bare bool read would have turned a stored 5 off).
TEST(GhostSetting, StoredValueIsClampedOnLoad) {
    struct Case {
        std::optional<int> stored;
        bool on;
        bool warns;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, false}, {1, true, false},       {0, false, false}, {5, true, true},
        {-3, false, true},           {INT_MIN, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(999));
        prefs::testing::TempStore store;
        if (c.stored) prefs::Store().SetInt(GhostSetting::Key, *c.stored);
        engine::Context context;
        std::optional<test_support::ExpectLog> warning;
        if (c.warns) warning.emplace(core::LogLevel::Warning, "is out of range");
        EXPECT_EQ(GhostSetting::On(), c.on);
        EXPECT_EQ(prefs::Store().GetInt(GhostSetting::Key, -1), c.on ? 1 : 0);
    }
}

TEST(GhostSetting, ASwitchIsStoredAndHeard) {
    prefs::testing::TempStore store;
    engine::Context context;
    std::vector<bool> heard;
    auto subscription = GhostSetting::OnProperty().Subscribe([&](bool on) { heard.push_back(on); });
    GhostSetting::SetOn(false);
    EXPECT_FALSE(GhostSetting::On());
    EXPECT_EQ(prefs::Store().GetInt(GhostSetting::Key, -1), 0);
    GhostSetting::SetOn(true);
    EXPECT_EQ(prefs::Store().GetInt(GhostSetting::Key, -1), 1);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace brindle
