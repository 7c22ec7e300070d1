/*
 * Checks that the sound choice reaches the mixer's master volume, is stored, and is read back
 * after a restart. The setting is static state, so the fixture resets it before and after each
 * test. A manager gets its mixer group first and then one frame to start, and only then do the
 * tests look at the volume.
 */
#include "presentation/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"

namespace brindle {
namespace {

class SoundManagerTest : public ::testing::Test, protected testing::PresentationLoop {
protected:
    SoundManagerTest() : PresentationLoop("Sound") {
        SoundManager::Reset();
        mixer.ExposeVolume(SoundManager::VolumeParameter, mixer.Master());
    }
    ~SoundManagerTest() override {
        // The sink set by a test writes to a local of its body, so it is removed before anything
        // later can log through it.
        core::SetLogSink({});
        SoundManager::Reset();
    }

    SoundManager& AddManager() {
        auto& manager = scene.CreateObject("Sound").AddComponent<SoundManager>();
        manager.audioMixerGroup = &effects;
        Frames(1);
        return manager;
    }

    prefs::testing::TempStore store;
    audio::Mixer mixer;
    audio::MixerGroup& effects = mixer.FindOrAddGroup("Effects", mixer.Master());
};

TEST_F(SoundManagerTest, OnByDefaultAndTheMasterFollowsEveryChoice) {
    AddManager();
    EXPECT_TRUE(SoundManager::SoundSetting().Value());
    EXPECT_EQ(mixer.GetFloat("volume"), 0.0f);

    std::vector<std::string> lines;
    core::SetLogSink([&lines](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    SoundManager::SetSound(false);
    EXPECT_EQ(mixer.GetFloat("volume"), -80.0f);
    EXPECT_TRUE(effects.IsSilenced());
    // Exactly 0, where plain decibel arithmetic on -80 would leave a gain of 0.0001.
    EXPECT_EQ(effects.EffectiveGain(), 0.0f);
    SoundManager::SetSound(true);
    EXPECT_EQ(mixer.GetFloat("volume"), 0.0f);
    EXPECT_FALSE(effects.IsSilenced());
    EXPECT_EQ(lines, (std::vector<std::string>{"Sound set :: False", "Sound set :: True"}));
}

TEST_F(SoundManagerTest, TheChoiceSurvivesARestart) {
    AddManager();
    SoundManager::SetSound(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs::Store().GetInt(SoundManager::SoundSettingKey, -1), 0);

    // A new process: the store read from its file, the setting made again.
    store.Reopen();
    SoundManager::Reset();
    // The mixer lives through the pretended restart and still stands at -80. Without this the last
    // check would pass even if the new manager did nothing.
    mixer.SetFloat("volume", 0.0f);
    AddManager();
    EXPECT_FALSE(SoundManager::SoundSetting().Value());
    EXPECT_EQ(mixer.GetFloat("volume"), -80.0f);
}

TEST_F(SoundManagerTest, AReaderBeforeTheManagerSeesTheStoredValue) {
    prefs::Store().SetInt(SoundManager::SoundSettingKey, 0);
    SoundManager::Reset();  // as a new process finds it
    std::vector<bool> seen;
    const rx::Subscription watch =
        SoundManager::SoundSetting().Subscribe([&seen](bool on) { seen.push_back(on); });
    AddManager();
    SoundManager::SetSound(true);
    // One false from the store and one true from SetSound: the manager's start must not publish
    // the stored value a second time.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace brindle
