/*
 * Checks the colour that TrackTint writes into the track's material, read back from the renderer
 * after stepping frames. The tests set a stage, switch the component on and compare the material's
 * colour with the tint expected for that stage's gimmick. The current level and the main loop are
 * shared state, so both are reset before and after each test.
 */
#include "presentation/tiles/track_tint.h"

#include <gtest/gtest.h>

#include "art/palette.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "state/contrast_setting.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"

namespace brindle {
namespace {

// Stands as a base listed before PresentationLoop because bases are built in that order: the store
// is in place before the loop is made and outlives it.
struct OwnStore {
    prefs::testing::TempStore store;
};

class TrackTintTest : public ::testing::Test, protected OwnStore, protected testing::PresentationLoop {
protected:
    TrackTintTest() : testing::PresentationLoop("GamePlay") {
        core::MainLoop().Reset();
        Level::Reset();
        render::MaterialDesc desc;
        desc.shader = render::ShaderKind::LitVertexColor;
        desc.SetColor(render::properties::Color(), glm::vec4(1.0f));
        material = renderer.CreateMaterial(desc);
    }
    ~TrackTintTest() override {
        Level::Reset();
        core::MainLoop().Reset();
    }

    glm::vec4 Shown() const {
        return renderer.FindMaterial(material)->Find(render::properties::Color())->value;
    }
    static glm::vec4 TintOfStage(int stage) {
        return TrackTint::TintFor(TrackColorOf(LevelGimmick::Get(stage)));
    }

    render::MaterialHandle material;
};

// The first stage of a run shows its world's track at once; a stage of another world fades the
// whole track to that world's colour with the ground.
TEST_F(TrackTintTest, TheTrackFollowsTheShownWorld) {
    const int snow = 18, desert = 13;
    ASSERT_EQ(LevelGimmick::Get(snow), LevelGimmick::Gimmick::Narrow);
    ASSERT_EQ(LevelGimmick::Get(desert), LevelGimmick::Gimmick::Zoom);
    Level::SetCurrentLevel(snow);
    scene::GameObject& object = scene.CreateObject("TrackTint");
    // The object stays inactive until renderer and material are set, so the component is not
    // switched on without them.
    object.SetActive(false);
    auto& tint = object.AddComponent<TrackTint>(tweens);
    tint.renderer = &renderer;
    tint.material = material;
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(Shown(), TintOfStage(snow));

    Level::SetCurrentLevel(desert);
    // Twenty frames are a third of a second, which must fall inside the fade: neither colour may
    // show exactly.
    Frames(20);
    EXPECT_NE(Shown(), TintOfStage(snow));
    EXPECT_NE(Shown(), TintOfStage(desert));
    // With the 20 frames already run this goes past the end of the fade, even though the cast
    // drops a partial frame.
    Frames(static_cast<int>(TrackTint::FadeSeconds * 60.0f));
    EXPECT_EQ(Shown(), TintOfStage(desert));
    // The cream vertices come out in the world's track colour.
    const glm::vec4 cream = art::palette::TileTop();
    EXPECT_NEAR(cream.r * Shown().r, TrackColorOf(LevelGimmick::Gimmick::Zoom).r, 1e-5f);
}

// The contrast setting changes the track at once, mid-stage, both ways.
TEST_F(TrackTintTest, TheHighContrastTrackShowsAtOnce) {
    const int meadow = 12;
    Level::SetCurrentLevel(meadow);
    scene::GameObject& object = scene.CreateObject("TrackTint");
    object.SetActive(false);
    auto& tint = object.AddComponent<TrackTint>(tweens);
    tint.renderer = &renderer;
    tint.material = material;
    object.SetActive(true);
    Frames(1);
    const glm::vec4 usual = TrackTint::TintFor(art::PaletteOf(LevelGimmick::Gimmick::Basic).track);
    const glm::vec4 high = TrackTint::TintFor(art::HighContrastPaletteOf(LevelGimmick::Gimmick::Basic).track);
    // If both palettes gave the same tint, the checks below would pass without any change.
    ASSERT_NE(usual, high);
    EXPECT_EQ(Shown(), usual);
    ContrastSetting::SetHigh(true);
    // No frame runs between the setting and this check, so the new colour must reach the material
    // within SetHigh.
    EXPECT_EQ(Shown(), high);
    ContrastSetting::SetHigh(false);
    EXPECT_EQ(Shown(), usual);
}

}  // namespace
}  // namespace brindle
