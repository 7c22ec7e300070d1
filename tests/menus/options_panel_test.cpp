#include "menus/options_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"
#include "flow/level_flow/game_starter.h"
#include "presentation/audio/sound_manager.h"
#include "state/volume_settings.h"
#include "tests/menus/menus_fixture.h"

namespace brindle {
namespace {

using menus_testing::MenusFixture;

// The real menus scene with its Options panel open.
class OptionsPanelTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Build("Flow", [](scene::Scene& s) { s.CreateObject("GameFlow").AddComponent<GameStarter>(); });
        BuildMenus();
        Frames(1);
        Get("OptionsButton").GetComponent<OptionsPanelButton>()->Open();
        Seconds(0.5f);
        audio::AudioSystem::Main().SetPlayListener(
            [this](const audio::PlayEvent& e) { heard.push_back(e.clip.Name()); });
    }
    void TearDown() override {
        audio::AudioSystem::Main().SetPlayListener(nullptr);
        MenusFixture::TearDown();
    }

    static scene::GameObject& Get(const std::string& name) {
        scene::GameObject* found = nullptr;
        auto walk = [&](auto&& self, scene::GameObject& o) -> void {
            if (o.Name() == name && !found) found = &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
        };
        if (scene::Scene* s = Scenes().FindScene(MenusSceneName))
            for (scene::GameObject* root : s->RootObjects()) walk(walk, *root);
        if (!found) ADD_FAILURE() << "no object " << name;
        return *found;
    }
    static canvas::Slider& SliderNamed(const std::string& name) {
        return *Get(name).GetComponent<canvas::Slider>();
    }

    std::vector<std::string> heard;
};

// Moving the effects slider lets the player hear the level: a sample at a new value, none closer
// than 0.15 s to the last, none for the music slider or for a change made elsewhere.
TEST_F(OptionsPanelTest, TheEffectsSliderPlaysItsSampleAsItMovesAtMostSoOften) {
    canvas::Slider& effects = SliderNamed("OptionsEffectsSlider");
    const struct {
        const char* what;
        int value;
        int framesAfter;
        std::size_t samples;  // heard so far
    } steps[] = {
        {"a first step", 90, 1, 1},
        {"the next one frame later", 80, 10, 1},
        {"the next after 0.15 s", 70, 1, 2},
        {"the same value again", 70, 20, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        effects.SetValue(step.value);
        Frames(step.framesAfter);
        EXPECT_EQ(VolumeSettings::Effects().Value(), step.value);
        EXPECT_EQ(heard.size(), step.samples);
    }
    SliderNamed("OptionsMusicSlider").SetValue(40);
    VolumeSettings::SetEffects(20);
    Frames(20);
    EXPECT_EQ(VolumeSettings::Music().Value(), 40);
    EXPECT_EQ(effects.Value(), 20);
    EXPECT_EQ(heard.size(), 2u);
    for (const std::string& clip : heard) EXPECT_EQ(clip.rfind("star", 0), 0u) << clip;
}

// The panel's sound switch and the title page's are one setting: a flip of either shows on both.
TEST_F(OptionsPanelTest, TheSoundSwitchesMirrorEachOther) {
    auto& panel = *Get("OptionsSoundToggle").GetComponent<canvas::Toggle>();
    auto& title = *Get("SoundToggle").GetComponent<canvas::Toggle>();
    ASSERT_TRUE(panel.IsOn());
    panel.SetIsOn(false);
    Frames(1);
    EXPECT_FALSE(SoundManager::SoundSetting().Value());
    EXPECT_FALSE(title.IsOn());
    title.SetIsOn(true);
    Frames(1);
    EXPECT_TRUE(panel.IsOn());
}

}  // namespace
}  // namespace brindle
