#include "presentation/player/player_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "runner/player_object.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"

namespace brindle {
namespace {

// The material presenter on a runner object that the test turns by hand, with a stand-in camera.
class MaterialPresenter : public ::testing::Test {
protected:
    MaterialPresenter() {
        core::MainLoop().Reset();
        Level::SetCurrentLevel(40);
        side = renderer.CreateMaterial({});
        back = renderer.CreateMaterial({});
        // The links are set while the template builds the object, so they are in place before the
        // presenter's first frame runs.
        scene::Template("Runner", [this](scene::GameObject& root) {
            runner = &root.AddComponent<PlayerObject>();
            scene::GameObject& visual = root.AddChild("Visual");
            presenter = &visual.AddComponent<PlayerRenderer>();
            presenter->playerObject = runner;
            presenter->vCam = &vCam.GetTransform();
            presenter->renderer = &renderer;
            presenter->sideMaterials = {side};
            presenter->backMaterials = {back};
        }).Instantiate(scene);
        Frames(1);
    }
    ~MaterialPresenter() override { core::MainLoop().Reset(); }

    float Read(render::MaterialHandle material, const char* name) {
        const render::PropertyValue* value =
            renderer.FindMaterial(material)->Find(render::PropertyId::Of(name));
        EXPECT_NE(value, nullptr) << name;
        // A missing property has already been reported above; the odd value keeps the test from
        // reading through a null pointer and cannot be taken for an expected result.
        return value != nullptr ? value->value.x : -999.0f;
    }
    void Frames(int n) { driver.Run(n); }

    prefs::testing::TempStore store;
    render::NullRenderer renderer;
    scene::SceneManager scenes;
    rx::Lifetime sceneHooks = scenes.AttachTo(core::MainLoop());
    core::FixedStepDriver driver{core::MainLoop()};
    scene::Scene& scene = scenes.CreateScene("GamePlay");
    scene::GameObject& vCam = scene.CreateObject("VCam");
    render::MaterialHandle side, back;
    PlayerObject* runner = nullptr;
    PlayerRenderer* presenter = nullptr;
};

TEST_F(MaterialPresenter, WritesScalesAndOffsetsWhenCreated) {
    EXPECT_FLOAT_EQ(Read(side, "_ScaleX"), 1.5f);
    EXPECT_FLOAT_EQ(Read(side, "_ScaleY"), 1.5f);
    EXPECT_FLOAT_EQ(Read(side, "_OffsetZ"), 1.0f);
    EXPECT_FLOAT_EQ(Read(back, "_ScaleX"), 1.7f);
    EXPECT_FLOAT_EQ(Read(back, "_ScaleY"), 1.7f);
    EXPECT_FLOAT_EQ(Read(back, "_OffsetZ"), 1.0f);
}

TEST_F(MaterialPresenter, SideAndFlipFollowTheRunnersAngleAndRotationUndoesTheCameraRoll) {
    struct Case {
        float runnerAngle;
        bool side;
        float flip;
    };
    // Upright keeps the mirror of the last side view.
    const std::vector<Case> cases = {
        {0, false, 0}, {90, true, 0}, {270, true, 1}, {30, false, 1}, {180, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runnerAngle);
        runner->GetTransform().SetEulerAngles({0, 0, c.runnerAngle});
        Frames(1);
        EXPECT_EQ(presenter->IsSide().Value(), c.side);
        EXPECT_FLOAT_EQ(Read(side, "_Flip"), c.flip);
    }
    vCam.GetTransform().SetLocalEulerAngles({0, 0, 45});
    Frames(1);
    // 45 degrees is pi / 4, about 0.7853982 radians. The materials get the negative of it, so the
    // picture is turned back by as much as the camera rolled.
    EXPECT_NEAR(presenter->VCamRotationInRadian().Value(), 0.7853982f, 1e-5f);
    EXPECT_NEAR(Read(side, "_Rotation"), -0.7853982f, 1e-5f);
    EXPECT_NEAR(Read(back, "_Rotation"), -0.7853982f, 1e-5f);
}

}  // namespace
}  // namespace brindle
