#include "state/volume_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/context/context.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

// A stored volume comes from a file anyone can edit: out of range it is clamped, logged and
// written back; in range it is taken as it is.
TEST(VolumeSettings, StoredValuesAreClampedOnLoad) {
    struct Case {
        int stored;
        int loaded;
    };
    const std::vector<Case> cases = {{40, 40},   {0, 0},       {100, 100},    {-5, 0},
                                     {250, 100}, {INT_MIN, 0}, {INT_MAX, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs::testing::TempStore store;
        prefs::Store().SetInt(VolumeSettings::MusicKey, c.stored);
        prefs::Store().SetInt(VolumeSettings::EffectsKey, c.stored);
        // A session of its own, so the volumes load from this store.
        engine::Context context;
        std::optional<test_support::ExpectLog> warning;
        if (c.loaded != c.stored) warning.emplace(core::LogLevel::Warning, "is out of range");
        EXPECT_EQ(VolumeSettings::Music().Value(), c.loaded);
        EXPECT_EQ(VolumeSettings::Effects().Value(), c.loaded);
        EXPECT_EQ(prefs::Store().GetInt(VolumeSettings::MusicKey, -1), c.loaded);
    }
}

TEST(VolumeSettings, HalfIsSixDecibelsDownAndZeroIsTheMixersSilence) {
    EXPECT_FLOAT_EQ(VolumeSettings::GainDb(100), 0.0f);
    EXPECT_NEAR(VolumeSettings::GainDb(50), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(VolumeSettings::GainDb(0), -80.0f);
}

}  // namespace
}  // namespace brindle
