/*
 * Checks that a property name maps to one stable id, and that a material keeps a bounded set of
 * properties in which writing the same id again replaces the value.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "tests/support/log_expectation.h"

namespace brindle::render {
namespace {

TEST(PropertyId, SameNameSameIdAndNamesRoundTrip) {
    const PropertyId flip = PropertyId::Of("_Flip");
    EXPECT_EQ(PropertyId::Of("_Flip"), flip);
    EXPECT_NE(PropertyId::Of("_Rotation"), flip);
    EXPECT_EQ(flip.Name(), "_Flip");
    EXPECT_FALSE(PropertyId().IsValid());
}

TEST(MaterialDesc, SettingAgainOverwritesAndTheSetIsBounded) {
    MaterialDesc material;
    const PropertyId fade = PropertyId::Of("_AlphaFade");
    EXPECT_TRUE(material.SetFloat(fade, 0.5f));
    EXPECT_TRUE(material.SetFloat(fade, 0.2f));
    EXPECT_EQ(material.propertyCount, 1);
    EXPECT_FLOAT_EQ(material.Find(fade)->value.x, 0.2f);

    // Starts at 1 because _AlphaFade already holds a slot, so the loop adds MaxProperties - 1 new
    // names and leaves the set exactly full for the refusals below.
    for (int i = 1; i < MaterialDesc::MaxProperties; ++i)
        EXPECT_TRUE(material.SetFloat(PropertyId::Of("_P" + std::to_string(i)), 1.0f));
    test_support::ExpectLog dropped(core::LogLevel::Warning, "\"_OneTooMany\" is dropped");
    EXPECT_FALSE(material.SetFloat(PropertyId::Of("_OneTooMany"), 1.0f));
    EXPECT_EQ(material.Find(PropertyId::Of("_OneTooMany")), nullptr);
    EXPECT_TRUE(material.SetFloat(fade, 0.3f));  // a full set still takes updates
    EXPECT_FALSE(material.SetFloat(PropertyId(), 1.0f));
}

}  // namespace
}  // namespace brindle::render
