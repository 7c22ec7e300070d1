/*
 * Checks three background pieces: a picture that shifts sideways with the camera's roll, a
 * decoration that changes material and place when a run starts, and a flip book that puts its next
 * texture on a mesh at each step. Game state and the main loop are shared between tests, so the
 * fixture resets both before and after each one. The components are wired up before the first
 * frame runs.
 */
#include "presentation/background/background_decorations.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "presentation/background/quad_animator.h"
#include "state/game_state.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"

namespace brindle {
namespace {

// Makes a handle from a number alone, with no picture behind it; the flip book test only compares
// handles.
render::TextureHandle Texture(std::uint32_t index) {
    render::TextureHandle t;
    t.index = index;
    t.generation = 1;
    return t;
}

// A base class rather than a member: bases are built in the order listed, so the store exists
// before the scene and is destroyed after it.
struct Store {
    prefs::testing::TempStore store;
};

class BackgroundDecorationsTest : public ::testing::Test,
                                  protected Store,
                                  protected testing::PresentationLoop {
protected:
    BackgroundDecorationsTest() : testing::PresentationLoop("GamePlay") {
        core::MainLoop().Reset();
        GameState::Reset();
    }
    ~BackgroundDecorationsTest() override {
        GameState::Reset();
        core::MainLoop().Reset();
    }
};

TEST_F(BackgroundDecorationsTest, ThePictureSlidesWithTheCameraRoll) {
    scene::GameObject& rig = scene.CreateObject("Rig");
    scene::GameObject& picture = scene.CreateObject("Picture");
    picture.GetTransform().SetPosition({3.0f, 4.0f, 60.0f});
    picture.AddComponent<BackgroundImage>().playerCameraRotator = &rig.GetTransform();
    // The expected x is the signed roll over 180. For -45 that is -0.25; the same angle read as
    // 315 would give 1.75.
    const std::pair<float, float> cases[] = {{30.0f, 30.0f / 180.0f}, {-45.0f, -0.25f}, {180.0f, 1.0f}};
    for (const auto& [roll, x] : cases) {
        rig.GetTransform().SetEulerAngles({0.0f, 0.0f, roll});
        Frames(1);
        const glm::vec3 at = picture.GetTransform().Position();
        EXPECT_NEAR(at.x, x, 1e-4f) << roll;
        // The starting y of 4 is replaced by 0, while the depth of 60 is kept.
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.z, 60.0f);
    }
}

TEST_F(BackgroundDecorationsTest, ADecorationTakesANewLookAndPlaceAtEveryRunStart) {
    scene::GameObject& cloud = scene.CreateObject("Cloud");
    cloud.GetTransform().SetLocalPosition({0.0f, 0.0f, 55.0f});
    auto& mesh = cloud.AddComponent<render::MeshRenderer>();
    auto& decoration = cloud.AddComponent<BackgroundObject>();
    decoration.meshRenderer = &mesh;
    render::MaterialHandle a, b;
    a.index = 1;
    a.generation = 1;
    b.index = 2;
    b.generation = 1;
    decoration.materialCandidates = {a, b};
    Frames(1);
    bool sawA = false, sawB = false;
    glm::vec3 last = cloud.GetTransform().LocalPosition();
    // Twenty looks at two materials: with even picks, the chance of missing one of them is only a
    // few in a million.
    for (int run = 0; run < 20; ++run) {
        const glm::vec3 at = cloud.GetTransform().LocalPosition();
        EXPECT_LE(std::abs(at.x), BackgroundObject::Spread);
        EXPECT_LE(std::abs(at.y), BackgroundObject::Spread);
        EXPECT_FLOAT_EQ(at.z, 55.0f);
        sawA |= mesh.material == a;
        sawB |= mesh.material == b;
        GameState::SetState(GameState::State::Playing);
        // No frame runs in between, so the decoration has to move within the SetState call itself.
        EXPECT_NE(cloud.GetTransform().LocalPosition(), last);
        last = cloud.GetTransform().LocalPosition();
        // Leaves Playing, so that the next pass enters it as a change again.
        GameState::SetState(GameState::State::MainMenu);
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST_F(BackgroundDecorationsTest, TheFlipBookShowsOnePicturePerStepWhilePlaying) {
    scene::GameObject& quad = scene.CreateObject("Quad");
    auto& mesh = quad.AddComponent<render::MeshRenderer>();
    auto& core = quad.AddComponent<QuadAnimatorCore>();
    core.targetMesh = &mesh;
    auto& book = quad.AddComponent<QuadAnimator>();
    book.animatorCore = &core;
    book.sprites = {Texture(1), Texture(2), Texture(3)};
    Frames(1);
    const render::PropertyId mainTex = render::properties::MainTexture();
    // The first step shows the first picture, not the second, and the fourth wraps round to it.
    for (std::uint32_t expected : {1u, 2u, 3u, 1u}) {
        core.Next();
        EXPECT_EQ(mesh.FindProperty(mainTex)->texture, Texture(expected));
    }
    book.playing = false;
    core.Next();
    // A step that still counted would show picture 2 here.
    EXPECT_EQ(mesh.FindProperty(mainTex)->texture, Texture(1));
}

}  // namespace
}  // namespace brindle
