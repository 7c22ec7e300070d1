#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "engine/context/context.h"
#include "engine/prefs/preference_store.h"
#include "state/contrast_setting.h"
#include "state/text_scale_setting.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

// Both values come from a file anyone can edit: a stored value that is not one of the choices is
// taken to the nearest one, logged and written back; a valid one is taken as it is.
TEST(ReadabilitySettings, StoredValuesAreClampedOnLoad) {
    struct Case {
        int stored;
        int contrast;
        int textScale;
    };
    const std::vector<Case> cases = {
        {0, 0, 100},   {1, 1, 100},   {100, 1, 100}, {125, 1, 125}, {150, 1, 150},     {112, 1, 100},
        {113, 1, 125}, {140, 1, 150}, {-3, 0, 100},  {400, 1, 150}, {INT_MIN, 0, 100}, {INT_MAX, 1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs::testing::TempStore store;
        prefs::Store().SetInt(ContrastSetting::Key, c.stored);
        prefs::Store().SetInt(TextScaleSetting::Key, c.stored);
        // A session of its own, so the settings load from this store.
        engine::Context context;
        {
            std::optional<test_support::ExpectLog> warning;
            if (c.contrast != c.stored) warning.emplace(core::LogLevel::Warning, "is out of range");
            EXPECT_EQ(ContrastSetting::Property().Value(), c.contrast);
        }
        EXPECT_EQ(ContrastSetting::High(), c.contrast == 1);
        EXPECT_EQ(prefs::Store().GetInt(ContrastSetting::Key, -1), c.contrast);
        {
            std::optional<test_support::ExpectLog> warning;
            if (c.textScale != c.stored) warning.emplace(core::LogLevel::Warning, "is not a text size");
            EXPECT_EQ(TextScaleSetting::Percent(), c.textScale);
        }
        EXPECT_EQ(prefs::Store().GetInt(TextScaleSetting::Key, -1), c.textScale);
    }
}

TEST(ReadabilitySettings, SettersStoreOnlyValidValues) {
    prefs::testing::TempStore store;
    engine::Context context;
    EXPECT_FALSE(ContrastSetting::High());
    EXPECT_EQ(TextScaleSetting::Percent(), 100);
    ContrastSetting::SetHigh(true);
    TextScaleSetting::SetPercent(149);
    EXPECT_EQ(prefs::Store().GetInt(ContrastSetting::Key, -1), 1);
    EXPECT_EQ(prefs::Store().GetInt(TextScaleSetting::Key, -1), 150);
    EXPECT_FLOAT_EQ(TextScaleSetting::Factor(), 1.5f);
}

}  // namespace
}  // namespace brindle
