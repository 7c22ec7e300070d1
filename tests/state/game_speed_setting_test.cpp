/*
 * Checks how GameSpeedSetting turns a stored or requested percentage into one of its choices. The
 * load test writes a raw number into a fresh TempStore and only then creates the engine::Context,
 * so the setting loads from that store. Results are read from both the setting and the store,
 * which must agree.
 */
#include "state/game_speed_setting.h"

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

// A stored speed comes from a file anyone can edit: anything but 100, 85 or 70 moves to the nearest
// of them, is logged and written back.
TEST(GameSpeedSetting, StoredValuesMoveToTheNearestChoiceOnLoad) {
    struct Case {
        int stored;
        int loaded;
    };
    // 93 is 7 from 100 and 8 from 85, so it loads as 100, while 92 is 7 from 85 and loads as 85.
    // INT_MIN and INT_MAX cover distances that can overflow int.
    const std::vector<Case> cases = {{100, 100}, {85, 85}, {70, 70},   {90, 85},      {93, 100},
                                     {0, 70},    {-5, 70}, {250, 100}, {INT_MIN, 70}, {INT_MAX, 100},
                                     {77, 70},   {78, 85}, {92, 85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs::testing::TempStore store;
        prefs::Store().SetInt(GameSpeedSetting::Key, c.stored);
        engine::Context context;
        std::optional<test_support::ExpectLog> warning;
        if (c.loaded != c.stored) warning.emplace(core::LogLevel::Warning, "is not a game speed");
        EXPECT_EQ(GameSpeedSetting::Percent().Value(), c.loaded);
        EXPECT_EQ(prefs::Store().GetInt(GameSpeedSetting::Key, -1), c.loaded);
        EXPECT_EQ(GameSpeedSetting::Reduced(), c.loaded < 100);
    }
}

TEST(GameSpeedSetting, DefaultsToFullSpeedAndSetsOnlyChoices) {
    prefs::testing::TempStore store;
    engine::Context context;
    EXPECT_EQ(GameSpeedSetting::Percent().Value(), 100);
    EXPECT_FALSE(GameSpeedSetting::Reduced());
    // 71 is 1 from 70 and 14 from 85, so 70 is kept and stored.
    GameSpeedSetting::SetPercent(71);
    EXPECT_EQ(GameSpeedSetting::Percent().Value(), 70);
    EXPECT_EQ(prefs::Store().GetInt(GameSpeedSetting::Key, -1), 70);
    EXPECT_FLOAT_EQ(GameSpeedSetting::Scale(), 0.7f);
}

}  // namespace
}  // namespace brindle
