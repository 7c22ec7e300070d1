/*
 * Runs small scenes through a render system and checks the frame it builds and what the renderer
 * records for each camera. Tests put components on objects, call Frames to advance the world, then
 * read LastFrame, which holds the newest frame only. World content is submitted only when a camera
 * can see its layer, so tests that expect geometry add a camera first. The lifetime test does
 * without the fixture and builds its own manager, because it has to control when the system is
 * created and destroyed.
 */
#include "engine/render/scene/render_system.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/scene/game_object.h"
#include "tests/engine/render/scene/render_scene_fixture.h"
#include "tests/support/allocation_counter.h"

namespace brindle::render {
namespace {

// Adds shortcuts for cameras and tiles to the shared scene fixture. Tiles from AddTile use the
// same mesh and material, so they land in one batch until a test changes a field, an override or
// the layer.
class RenderSystemTest : public testing::RenderSceneFixture {
protected:
    // A camera sees layer n when bit n of the mask is set, so the default mask takes in all 32
    // layers. Cameras with a lower depth draw earlier.
    CameraComponent& AddCamera(std::uint32_t mask = 0xFFFFFFFFu, int depth = 0) {
        auto& camera = world.CreateObject("Camera").AddComponent<CameraComponent>();
        camera.cullingMask = mask;
        camera.depth = depth;
        return camera;
    }
    // Canvas size that the frame hook in the draw-only-changes test writes. A table row there
    // changes it between frames to make the canvas differ.
    float hookSize = 1.0f;

    // Returns the component itself, so that a test can swap its mesh, material or overrides before
    // the first frame reads them.
    MeshRenderer& AddTile(glm::vec3 position, int layer = 0) {
        scene::GameObject& object = world.CreateObject("Tile");
        object.GetTransform().SetLocalPosition(position);
        object.SetLayer(layer);
        return object.AddComponent<MeshRenderer>(mesh, material);
    }
};

TEST_F(RenderSystemTest, TilesSharingMeshAndMaterialBecomeOneBatchBesideTheSprite) {
    AddCamera();
    AddTile({0, 0, 0});
    AddTile({1, 0, 0});
    AddTile({2, 0, 0});
    world.CreateObject("Runner").AddComponent<SpriteRenderer>();
    Frames(1);

    const Frame& frame = system.LastFrame();
    ASSERT_EQ(frame.Batches().size(), 1u);
    EXPECT_EQ(frame.Batches()[0].instanceCount, 3u);
    EXPECT_TRUE(frame.MeshDraws().empty());
    ASSERT_EQ(renderer.CameraRecords().size(), 1u);
    EXPECT_EQ(renderer.CameraRecords()[0].batches, 1);
    EXPECT_EQ(renderer.CameraRecords()[0].instances, 3);
    EXPECT_EQ(renderer.CameraRecords()[0].sprites, 1);
    EXPECT_EQ(renderer.Stats().rejected, 0);
    // Instances keep the order the tiles were enabled in, with their world placement.
    EXPECT_EQ(frame.Instances()[2].model[3], glm::vec4(2, 0, 0, 1));
}

// The three middle tiles each differ from the first in one respect: material, mesh or layer. The
// last tile matches the first and joins its batch although others were added in between, which
// gives 2 + 1 + 1 + 1 = 5 instances in 4 batches.
TEST_F(RenderSystemTest, BatchesSplitByMeshMaterialAndLayer) {
    AddCamera();
    AddTile({0, 0, 0});
    AddTile({1, 0, 0}).material = otherMaterial;
    AddTile({2, 0, 0}).mesh = otherMesh;
    AddTile({3, 0, 0}, 3);
    AddTile({4, 0, 0});
    Frames(1);
    const Frame& frame = system.LastFrame();
    ASSERT_EQ(frame.Batches().size(), 4u);
    std::uint32_t total = 0;
    for (const InstancedBatch& batch : frame.Batches()) total += batch.instanceCount;
    EXPECT_EQ(total, 5u);
}

TEST_F(RenderSystemTest, DisabledInactiveAndDestroyedRenderersAreSkipped) {
    // One way to take a tile out of the frame. A null show marks a change that cannot be undone.
    struct Case {
        const char* name;
        void (*hide)(MeshRenderer&);
        void (*show)(MeshRenderer&);
    };
    const Case cases[] = {
        {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); },
         [](MeshRenderer& r) { r.SetEnabled(true); }},
        {"object inactive", [](MeshRenderer& r) { r.Object().SetActive(false); },
         [](MeshRenderer& r) { r.Object().SetActive(true); }},
        {"parent inactive", [](MeshRenderer& r) { r.Object().Parent()->SetActive(false); },
         [](MeshRenderer& r) { r.Object().Parent()->SetActive(true); }},
        {"destroyed", [](MeshRenderer& r) { r.Object().Destroy(); }, nullptr},
    };
    AddCamera();
    AddTile({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene::GameObject& parent = world.CreateObject("Row");
        auto& tile = parent.AddChild("Tile").AddComponent<MeshRenderer>(mesh, material);
        Frames(1);
        // The fixed tile from the setup plus this case's own tile make 2. Hiding must bring that
        // down to the fixed one, in the frame as well as in the system's count.
        ASSERT_EQ(system.LastFrame().Instances().size(), 2u);
        c.hide(tile);
        Frames(1);
        EXPECT_EQ(system.LastFrame().Instances().size(), 1u);
        EXPECT_EQ(system.Count(RenderComponent::Kind::Mesh), 1u);
        // Once its frame has ended, the destroyed tile's reference is dead and must not be used
        // again. Its Row parent stays in the world but has nothing to draw, so it does not upset
        // the counts.
        if (c.show == nullptr) continue;
        c.show(tile);
        Frames(1);
        EXPECT_EQ(system.LastFrame().Instances().size(), 2u);
        // Destruction is carried out at the end of a frame, so the extra frame is needed to bring
        // the next case back to a single tile.
        parent.Destroy();
        Frames(1);
    }
}

TEST_F(RenderSystemTest, EachCameraSeesOnlyItsLayers) {
    constexpr int Background = 8;
    // Created first but given the higher depth, so the order of the records below shows that
    // depth, not creation order, sorts the cameras. Its mask of 1 admits layer 0 only, while the
    // background camera's mask is 1 << 8 = 256.
    AddCamera(1u << 0, 0);
    AddCamera(1u << Background, -1);
    AddTile({0, 0, 0});
    AddTile({0, 0, 20}, Background);
    AddTile({0, 0, 20}, 5);  // no camera draws layer 5
    world.CreateObject("Runner").AddComponent<SpriteRenderer>();
    Frames(1);

    const auto& records = renderer.CameraRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].depth, -1);  // the background camera draws first
    EXPECT_EQ(records[0].instances, 1);
    EXPECT_EQ(records[0].sprites, 0);
    EXPECT_EQ(records[1].instances, 1);
    EXPECT_EQ(records[1].sprites, 1);
    // What no camera sees is not even submitted.
    EXPECT_EQ(system.LastFrame().Instances().size(), 2u);
}

TEST_F(RenderSystemTest, WithoutACameraNothingInTheWorldIsSubmitted) {
    AddTile({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(system.LastFrame().Instances().empty());
    // A frame without world content is still handed to the renderer, so the count goes up.
    EXPECT_EQ(renderer.FrameCount(), 1);
}

TEST_F(RenderSystemTest, ColourOverridesStayBatchedOtherOverridesDrawAlone) {
    const PropertyId fade = PropertyId::Of("_AlphaFade");
    AddCamera();
    MeshRenderer& tinted = AddTile({0, 0, 0});
    // A batched tile carries a colour that multiplies the material's, so the override is divided
    // by the material colour: 0.25 / 0.5 = 0.5, 0.5 / 1 = 0.5 and 1 / 1 = 1.
    tinted.SetColor(properties::Color(), {0.25f, 0.5f, 1.0f, 1.0f});
    AddTile({1, 0, 0});
    // A fade cannot be folded into the instance colour, so this tile leaves the batch and takes
    // its override along on a draw of its own.
    MeshRenderer& faded = AddTile({2, 0, 0});
    faded.SetFloat(fade, 0.2f);
    // Folding divides by the material colour, and red over black would need 1 / 0. Zero times any
    // factor stays zero, so this colour override needs a separate draw too.
    MeshRenderer& onBlack = AddTile({3, 0, 0});
    MaterialDesc black;
    black.SetColor(properties::Color(), {0, 0, 0, 1});
    onBlack.material = renderer.CreateMaterial(black);
    onBlack.SetColor(properties::Color(), {1, 0, 0, 1});  // no instance colour turns black red
    Frames(1);

    const Frame& frame = system.LastFrame();
    ASSERT_EQ(frame.Batches().size(), 1u);
    ASSERT_EQ(frame.Instances().size(), 2u);
    // The material's "_Color" (0.5, 1, 1, 1) times the instance colour gives the override.
    EXPECT_EQ(frame.Instances()[0].color, glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(frame.Instances()[1].color, glm::vec4(1.0f));
    ASSERT_EQ(frame.MeshDraws().size(), 2u);
    EXPECT_EQ(frame.MeshDraws()[0].overrides.count, 1);
    EXPECT_EQ(frame.MeshDraws()[0].overrides.values[0].id, fade);
    // On a separate draw the override keeps its full value and is not turned into a factor.
    EXPECT_EQ(frame.MeshDraws()[1].overrides.values[0].value, glm::vec4(1, 0, 0, 1));
}

// The set is full once it holds _A, the colour and the main texture, which makes _B the id too
// many. The second write to _A reuses its slot and so costs no room. No frame runs here, because
// the overrides live on the component.
TEST_F(RenderSystemTest, OverridesReplaceInPlaceAndRefuseOneIdTooMany) {
    MeshRenderer& tile = AddTile({0, 0, 0});
    EXPECT_TRUE(tile.SetFloat(PropertyId::Of("_A"), 1.0f));
    EXPECT_TRUE(tile.SetFloat(PropertyId::Of("_A"), 2.0f));
    EXPECT_TRUE(tile.SetColor(properties::Color(), glm::vec4(1.0f)));
    EXPECT_TRUE(tile.SetTexture(properties::MainTexture(), TextureHandle{}));
    EXPECT_FALSE(tile.SetFloat(PropertyId::Of("_B"), 3.0f));
    EXPECT_FALSE(tile.SetFloat(PropertyId(), 3.0f));
    EXPECT_EQ(tile.Overrides().count, PropertyOverrides::Max);
    EXPECT_EQ(tile.FindProperty(PropertyId::Of("_A"))->value.x, 2.0f);
    // Two writes were refused, the extra id and the invalid one, but a single message is expected.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(RenderSystemTest, CameraTakesItsWorldPlacementAndLens) {
    scene::GameObject& rig = world.CreateObject("Rig");
    rig.GetTransform().SetLocalPosition({1, 2, 0});
    rig.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto& camera = rig.AddChild("Camera").AddComponent<CameraComponent>();
    // The rig's 90 degree turn maps the local offset (1, 0) to (0, 1), so the camera ends at (1 +
    // 0, 2 + 1, -10) = (1, 3, -10). The same turn takes local up (0, 1) to (-1, 0), hence the
    // check on Up().x.
    camera.GetTransform().SetLocalPosition({1, 0, -10});
    camera.fieldOfView = 45.0f;
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    camera.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    Frames(1);

    ASSERT_EQ(system.LastFrame().Cameras().size(), 1u);
    const Camera& seen = system.LastFrame().Cameras()[0];
    // The child's local x runs along the rig's y after the rig's quarter turn.
    EXPECT_NEAR(seen.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(seen.position.y, 3.0f, 1e-5f);
    EXPECT_NEAR(seen.position.z, -10.0f, 1e-5f);
    EXPECT_NEAR(seen.Up().x, -1.0f, 1e-5f);
    EXPECT_EQ(seen.fieldOfView, 45.0f);
    EXPECT_EQ(seen.clearColorValue, camera.backgroundColor);
    EXPECT_EQ(seen.viewport.x, 0.5f);
}

TEST_F(RenderSystemTest, SpritesLinesAndTextsCarryTheirFields) {
    AddCamera();
    scene::GameObject& runner = world.CreateObject("Runner");
    runner.GetTransform().SetLocalPosition({0, 5, 0});
    runner.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& sprite = runner.AddComponent<SpriteRenderer>();
    sprite.SetRegion({0.5f, 0.0f, 1.0f, 0.5f});
    sprite.flipX = true;
    auto& line = runner.AddComponent<LineRenderer>();
    // The second point lies on the z axis, so the runner's 30 degree turn about z leaves it alone
    // and only the move shows: (0, 0, -1) becomes (0, 5, -1).
    const glm::vec3 points[] = {{0, 0, 0}, {0, 0, -1}};
    line.SetPositions(points);
    line.useWorldSpace = false;
    auto& label = runner.AddComponent<TextMesh>();
    label.text = "GO";
    label.alignment = TextAlign::Center;
    Frames(1);

    const Frame& frame = system.LastFrame();
    ASSERT_EQ(frame.Sprites().size(), 1u);
    EXPECT_EQ(frame.Sprites()[0].uvRect, sprite.region);
    EXPECT_TRUE(frame.Sprites()[0].flipX);
    EXPECT_NEAR(frame.Sprites()[0].roll, 30.0f, 1e-3f);
    ASSERT_EQ(frame.Lines().size(), 1u);
    // Local points follow the object.
    EXPECT_NEAR(frame.LinePoints()[1].y, 5.0f, 1e-5f);
    EXPECT_NEAR(frame.LinePoints()[1].z, -1.0f, 1e-5f);
    ASSERT_EQ(frame.Texts().size(), 1u);
    EXPECT_EQ(frame.TextOf(frame.Texts()[0]), "GO");
    EXPECT_EQ(frame.Texts()[0].style.align, TextAlign::Center);
}

TEST_F(RenderSystemTest, SourcesAndFrameHooksJoinTheFrameUntilReleased) {
    AddCamera();
    AddTile({0, 0, 0});
    int hookCalls = 0;
    rx::Subscription source = system.AddInstanceSource([&](InstanceSink& sink) {
        // Matches the tile in mesh, material and layer, so it joins the tile's batch. The next one
        // differs in layer alone, which is enough to open a second batch.
        sink.Add(mesh, material, 0, {});
        sink.Add(mesh, material, 7, {});  // layer 7 is visible (mask all)
    });
    rx::Subscription hook = system.AddFrameHook([&](Frame& frame) {
        ++hookCalls;
        frame.CanvasImage({0, 0, 10, 10}, {});
    });
    Frames(1);
    ASSERT_EQ(system.LastFrame().Batches().size(), 2u);
    EXPECT_EQ(system.LastFrame().Batches()[0].instanceCount, 2u);  // the tile and the source's
    EXPECT_EQ(system.LastFrame().Canvas().size(), 1u);

    // Ending both registrations leaves the tile as the only instance in the next frame, and the
    // hook's call count stays at 1.
    source.Dispose();
    hook.Dispose();
    Frames(1);
    EXPECT_EQ(system.LastFrame().Instances().size(), 1u);
    EXPECT_EQ(hookCalls, 1);
}

TEST(RenderSystemLifetime, AdoptsEnabledComponentsAndOutlivesOrPrecedesThem) {
    // Without the fixture the test has to silence the log itself. The sink is global, so it is
    // replaced by an empty one at the end.
    core::SetLogSink([](core::LogLevel, std::string_view) {});
    scene::SceneManager manager;
    scene::Scene& world = manager.CreateScene("World");
    // Both sprites exist before the system does, so its constructor has to find them. It takes the
    // enabled one only, and the disabled one keeps a null system.
    auto& early = world.CreateObject("Early").AddComponent<SpriteRenderer>();
    auto& disabled = world.CreateObject("Disabled").AddComponent<SpriteRenderer>();
    disabled.SetEnabled(false);
    {
        RenderSystem system(manager);
        EXPECT_EQ(early.System(), &system);
        EXPECT_EQ(disabled.System(), nullptr);
        EXPECT_EQ(system.Count(RenderComponent::Kind::Sprite), 1u);
        // A second system for the same manager is refused rather than splitting the components.
        RenderSystem second(manager);
        // The first system stays the one registered for the manager, and the refused one holds no
        // components.
        EXPECT_EQ(RenderSystem::For(manager), &system);
        EXPECT_EQ(second.Count(RenderComponent::Kind::Sprite), 0u);
    }
    // The system is gone: the components forget it and toggling them is harmless.
    EXPECT_EQ(early.System(), nullptr);
    early.SetEnabled(false);
    early.SetEnabled(true);
    EXPECT_EQ(RenderSystem::For(manager), nullptr);
    core::SetLogSink({});
}

// With draw-only-changes on, the renderer sees a frame only when something in it, or a resource it
// names, changed since the last drawn one; each row changes one thing after a settled frame.
TEST_F(RenderSystemTest, OnlyChangedFramesReachTheRenderer) {
    system.SetDrawOnlyChanges(true);
    CameraComponent& camera = AddCamera();
    MeshRenderer& tile = AddTile({0, 0, 0});
    struct Row {
        const char* change;
        std::function<void()> apply;
        bool drawn;
    };
    // The rows run in order on one scene and build on each other: "the same position again" needs
    // the tile already at x = 1, and "still off" needs the row before it. Destroying otherMesh
    // counts as a change although no tile here uses it.
    const Row rows[] = {
        {"nothing", [] {}, false},
        {"a tile moves",
         [&] {
             tile.GetTransform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"the same position again",
         [&] {
             tile.GetTransform().SetLocalPosition({1, 0, 0});
         },
         false},
        {"the camera turns",
         [&] {
             camera.GetTransform().SetLocalEulerAngles({0, 0, 10});
         },
         true},
        {"a tint",
         [&] {
             tile.SetColor(properties::Color(), {1, 0, 0, 1});
         },
         true},
        {"a material edit",
         [&] { renderer.EditMaterial(material)->SetFloat(PropertyId::Of("_AlphaFade"), 0.5f); }, true},
        {"a mesh destroyed", [&] { renderer.DestroyMesh(otherMesh); }, true},
        {"the drawable size", [&] { renderer.SetDrawableSize(640, 480); }, true},
        {"the canvas size", [&] { hookSize = 2.0f; }, true},
        {"the window asks for it", [&] { system.Invalidate(); }, true},
        {"the tile switched off", [&] { tile.SetEnabled(false); }, true},
        {"still off", [] {}, false},
    };
    // Writes the size anew in each frame. Writing an equal value must not count as a change, so
    // only the row that raises hookSize from 1 to 2 triggers a draw through it.
    auto hook = system.AddFrameHook([this](Frame& frame) { frame.SetCanvasSize(hookSize, hookSize); });
    // Gets the first draw out of the way, so that the "nothing" row is compared with a frame
    // already drawn.
    Frames(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply();
        // Read afresh for each row, so a wrong draw in one row does not shift the results of those
        // after it.
        const int before = renderer.FrameCount();
        Frames(1);
        EXPECT_EQ(renderer.FrameCount() - before, row.drawn ? 1 : 0);
        EXPECT_EQ(system.DrewLastFrame(), row.drawn);
    }
    // Off again: every frame is drawn.
    system.SetDrawOnlyChanges(false);
    // Nothing changes during the next three frames, so a difference of 3 shows that they are no
    // longer compared.
    const int before = renderer.FrameCount();
    Frames(3);
    EXPECT_EQ(renderer.FrameCount() - before, 3);
}

TEST_F(RenderSystemTest, SteadyFramesAllocateNothing) {
    AddCamera();
    for (int i = 0; i < 100; ++i) AddTile({i, 0, 0});
    // The fade keeps this tile out of the batch, so the path for separate draws is measured as
    // well.
    AddTile({0, 1, 0}).SetFloat(PropertyId::Of("_AlphaFade"), 0.5f);
    world.CreateObject("Runner").AddComponent<SpriteRenderer>();
    auto& line = world.CreateObject("Line").AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{0, 0, 0}, {0, 0, -1}, {1, 0, -1}};
    line.SetPositions(points);
    line.useWorldSpace = false;
    world.CreateObject("Label").AddComponent<TextMesh>().text = "Stage 12";
    Frames(3);  // starts, first growth of every buffer

    test_support::CountAllocations counter;
    Frames(60);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();

    // Keeping the drawn frame to compare with copies into buffers that have room once steady.
    system.SetDrawOnlyChanges(true);
    // Looked up before counting starts, so that the search by name is not part of the measurement.
    scene::Transform& runner = manager.Find("Runner")->GetTransform();
    // Lets the buffers that keep the drawn frame grow to size before the second count begins.
    Frames(3);
    test_support::CountAllocations comparing;
    for (int i = 0; i < 60; ++i) {
        // Switches y between 0 and 0.01, so from i = 1 on each frame differs from the one before
        // and has to be drawn and kept. In a still scene the frames would be skipped and the
        // copying would go unmeasured.
        runner.SetLocalPosition({0, 0.01f * static_cast<float>(i % 2), 0});
        Frames(1);
    }
    EXPECT_EQ(comparing.Count(), 0u) << comparing.FirstAllocation();
}

}  // namespace
}  // namespace brindle::render
