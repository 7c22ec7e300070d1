/*
 * Checks how decibel levels set on mixer groups become the linear gain a group is heard at, and
 * how a volume is driven through an exposed name. The gain cases arrive as parameters, each
 * pairing a master and a music level with the outcome expected of the child group. Each test
 * builds its own Mixer, so no level or revision carries over.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brindle::audio {
namespace {

struct GainCase {
    float masterDb;
    float musicDb;
    float expectedMusicGain;
    bool silenced;
};

class MixerGainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGainTest, AGroupIsHeardAtTheProductOfItsChain) {
    const GainCase c = GetParam();
    Mixer mixer;
    MixerGroup& music = mixer.FindOrAddGroup("Music", mixer.Master());
    mixer.Master().SetVolumeDb(c.masterDb);
    music.SetVolumeDb(c.musicDb);
    // A level of -6.0206 dB is 10^(-6.0206 / 20) = 0.5, so with both groups at it the chain gives
    // 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(music.EffectiveGain(), c.expectedMusicGain, 1e-4f);
    EXPECT_EQ(music.IsSilenced(), c.silenced);
}

INSTANTIATE_TEST_SUITE_P(Chains, MixerGainTest,
                         ::testing::Values(GainCase{0.0f, 0.0f, 1.0f, false},
                                           GainCase{0.0f, -6.0206f, 0.5f, false},
                                           GainCase{-6.0206f, -6.0206f, 0.25f, false},
                                           // The floor is silence, not 1e-4.
                                           GainCase{-80.0f, 0.0f, 0.0f, true},
                                           GainCase{0.0f, -80.0f, 0.0f, true},
                                           // Below the floor clamps to it.
                                           GainCase{-200.0f, 0.0f, 0.0f, true}));

TEST(MixerTest, ExposedParametersDriveTheirGroupAndUnknownOnesChangeNothing) {
    Mixer mixer;
    mixer.ExposeVolume("volume", mixer.Master());
    const auto before = mixer.Revision();
    EXPECT_TRUE(mixer.SetFloat("volume", -80.0f));
    EXPECT_EQ(mixer.Master().VolumeDb(), -80.0f);
    EXPECT_GT(mixer.Revision(), before);

    const auto after = mixer.Revision();
    // The result of SetFloat tells whether the name is known, not whether the value was taken, so
    // a refused NaN still returns true. The revision shows the difference: it has to stay where
    // the last real change left it.
    EXPECT_FALSE(mixer.SetFloat("pitch", 3.0f));
    EXPECT_FALSE(mixer.GetFloat("pitch").has_value());
    EXPECT_TRUE(mixer.SetFloat("volume", NAN));  // known, but NaN is refused
    EXPECT_EQ(mixer.Master().VolumeDb(), -80.0f);
    EXPECT_EQ(mixer.Revision(), after);
}

TEST(MixerTest, AGroupNameIsMadeOnce) {
    Mixer mixer;
    MixerGroup& a = mixer.FindOrAddGroup("Effects", mixer.Master());
    MixerGroup& b = mixer.FindOrAddGroup("Effects", mixer.Master());
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.Parent(), &mixer.Master());
    EXPECT_EQ(mixer.FindGroup("Master"), &mixer.Master());
    EXPECT_EQ(mixer.FindGroup("Nope"), nullptr);
}

}  // namespace
}  // namespace brindle::audio
