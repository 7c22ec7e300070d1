/*
 * Follows a tap marker through its states: idle, next in the queue, cleared, and back in the pool.
 * A test asks TapQueue for a tap, links it to a pooled marker with Place, then enqueues, clears or
 * removes the tap and steps the frame loop before it reads the result. Colour, arrow alpha and
 * scale come from the TapRenderer, draw counts from the render system's last frame. The tap queue
 * and the main loop are shared by the whole process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "presentation/player/runner_look.h"
#include "presentation/player/tap_renderer.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"
#include "track/tap_queue.h"
#include "world/object_pool.h"
#include "world/tap_object.h"

namespace brindle {
namespace {

// Gives a sprite reference that can be told from others without creating a texture: Picture(2) has
// texture index 2 and a uvRect that starts at 0.2.
art::SpriteRef Picture(std::uint32_t index) {
    art::SpriteRef picture;
    picture.texture.index = index;
    picture.texture.generation = 1;
    picture.uvRect = {0.1f * static_cast<float>(index), 0.0f, 1.0f, 1.0f};
    return picture;
}

// Compares with a tolerance, because a colour blended over several frames need not end on the
// exact bits of its target.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// Tap markers from a real pool of the marker template, on the context's frame loop (the markers'
// return timer runs there), drawn into a null renderer. The markers read settings, so the store is
// opened on a temporary folder first, never on the player's own.
class TapMarkers : public ::testing::Test,
                   protected prefs::testing::TempStore,
                   protected testing::PresentationLoop {
protected:
    TapMarkers() : testing::PresentationLoop("Persistent") {
        core::MainLoop().Reset();
        TapQueue::Clear();
        look.plateMesh = renderer.CreateMesh(render::MakeDisc(0.4f, 16));
        look.plateMaterial = renderer.CreateMaterial({});
        // Three different texture indices let a test read from the arrow's texture which picture
        // was chosen.
        look.left = Picture(1);
        look.right = Picture(2);
        look.jump = Picture(3);
        scene.CreateObject("Camera").AddComponent<render::CameraComponent>();
        auto& poolObject = scene.CreateObject("TapPool");
        pool = &poolObject.AddComponent<ObjectPool>();
        pool->registerToDictionary = false;
        // The lambda captures `this` and reads `look` when it runs, so the meshes, material and
        // pictures above must be set before the pool makes its copies.
        pool->poolingTemplate = scene::Template("TapObject", [this](scene::GameObject& root) {
            root.AddComponent<PoolableObject>();
            root.AddComponent<TapObject>();
            AddTapMarkerLook(root, look, &tweens);
        });
        // The reuse test at the end counts on there being two copies: after one is returned, at
        // most two more takes bring it out again.
        pool->PushNewObject(2);
        Frames(1);
    }
    // The body runs before the base classes are destroyed, so the queue is emptied while the scene
    // with its pool and markers still exists.
    ~TapMarkers() override {
        TapQueue::Clear();
        core::MainLoop().Reset();
    }

    // A marker taken from the pool and linked to `tap`, as the map generator places it.
    TapRenderer& Place(Tap& tap) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        TapObject* marker = pool->GetObject<TapObject>();
        EXPECT_NE(marker, nullptr);
        marker->LinkTap(tap);
        return *marker->Object().GetComponentInChildren<TapRenderer>();
    }

    // A tile of the current stage, so the tap joins the queue itself rather than its buffer.
    static int Id(int order) { return Level::Current().Value() * 1000 + order; }

    // The x component stands for the whole scale; y and z are not looked at.
    float Scale(const TapRenderer& marker) const { return marker.GetTransform().LocalScale().x; }

    MarkerLook look;
    ObjectPool* pool = nullptr;
};

TEST_F(TapMarkers, IdleDimThenNextBrightAndFullSizeThenClearedFadedAndSmall) {
    Tap& tap = TapQueue::JumpTap(Id(1));
    TapRenderer& marker = Place(tap);
    Frames(1);
    EXPECT_EQ(marker.MarkerColor(), marker.turnedOffColor);
    EXPECT_FLOAT_EQ(marker.ArrowAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Scale(marker), marker.turnedOffScale);

    TapQueue::Enqueue(tap);  // the head of the queue: next
    // 15 frames are 0.25 s, in the middle of the lighting, so the scale must lie strictly between
    // its idle value and 1. Another 20 make about 0.58 s, by which time the lighting must be over.
    Frames(15);
    EXPECT_GT(Scale(marker), marker.turnedOffScale);
    EXPECT_LT(Scale(marker), 1.0f);
    Frames(20);
    ExpectColor(marker.MarkerColor(), marker.turnedOnColor);
    EXPECT_FLOAT_EQ(Scale(marker), 1.0f);
    // MarkerColor() alone would not show that the plate is drawn in that colour, so the property
    // on the mesh renderer is checked too.
    const render::PropertyValue* tint = marker.meshRenderer->FindProperty(render::properties::Color());
    ASSERT_NE(tint, nullptr);
    ExpectColor(tint->value, marker.turnedOnColor);

    tap.Clear();
    // 31 frames are just over half a second, by which time the fade and the shrink must both have
    // ended.
    Frames(31);
    EXPECT_FLOAT_EQ(marker.MarkerColor().a, 0.0f);
    EXPECT_FLOAT_EQ(marker.ArrowAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(marker.arrowRenderer->color.a, 0.0f);
    EXPECT_FLOAT_EQ(Scale(marker), marker.clearScale);
}

TEST_F(TapMarkers, ClearedBeforeTheLightingEndsFadesFromWhereItStopped) {
    Tap& tap = TapQueue::JumpTap(Id(1));
    TapRenderer& marker = Place(tap);
    TapQueue::Enqueue(tap);
    // Six frames, 0.1 s, stop the lighting part of the way. The ASSERT below makes sure of it:
    // from a finished lighting the test could not tell where the fade started.
    Frames(6);
    const glm::vec4 colour = marker.MarkerColor();
    const float scale = Scale(marker);
    ASSERT_NE(colour, marker.turnedOnColor);
    tap.Clear();
    Frames(1);
    // One frame is a progress of (1/60) / FadeSeconds. A fade of half a second, for example, would
    // give 1/30, which OutCirc lifts to about 0.256, so even the first step is large enough to
    // reveal a wrong starting scale.
    const float eased = tween::Evaluate(tween::Ease::OutCirc, 1.0f / (60.0f * TapRenderer::FadeSeconds));
    EXPECT_NEAR(Scale(marker), scale + (marker.clearScale - scale) * eased, 1e-3f)
        << "the shrink starts from the scale the lighting reached";
    Frames(40);
    EXPECT_FLOAT_EQ(Scale(marker), marker.clearScale);
    // Only the alpha fades: the colour stays where the lighting stopped.
    EXPECT_FLOAT_EQ(marker.MarkerColor().r, colour.r);
    EXPECT_FLOAT_EQ(marker.MarkerColor().g, colour.g);
    EXPECT_FLOAT_EQ(marker.MarkerColor().a, 0.0f);
}

TEST_F(TapMarkers, TheArrowShowsTheTapsKindTurnedBackToTheWayIn) {
    struct Case {
        Tap& tap;
        std::uint32_t texture;
        float turn;
    };
    // The expected indices are those of Picture(1), Picture(2) and Picture(3) in the fixture. Each
    // tap has its own tile id, and the rows hold references, so Remove() below acts on the queue's
    // own tap.
    const std::vector<Case> cases = {{TapQueue::LeftTap(Id(1)), 1, -90.0f},
                                     {TapQueue::RightTap(Id(2)), 2, 90.0f},
                                     {TapQueue::JumpTap(Id(3)), 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        TapRenderer& marker = Place(c.tap);
        EXPECT_EQ(marker.arrowRenderer->texture.index, c.texture);
        const float z = marker.arrowRenderer->GetTransform().LocalEulerAngles().z;
        // Angles above 180 are moved to the negative side before comparing: 270 becomes 270 - 360
        // = -90, the turn of a left tap.
        EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, c.turn, 1e-3f);
        c.tap.Remove();  // back to the pool at once
    }
}

TEST_F(TapMarkers, APooledMarkerDrawsNothingAndComesBackIdle) {
    // The fixture has already run one frame, so LastFrame() shows both copies waiting in the pool.
    EXPECT_EQ(renderSystem.LastFrame().Sprites().size(), 0u);
    EXPECT_EQ(renderSystem.LastFrame().Instances().size(), 0u);

    Tap& tap = TapQueue::JumpTap(Id(1));
    TapRenderer& marker = Place(tap);
    TapQueue::Enqueue(tap);
    Frames(1);
    // The sprite is the arrow and the instance is the plate; the copy left in the pool adds
    // nothing to either count.
    EXPECT_EQ(renderSystem.LastFrame().Sprites().size(), 1u);
    EXPECT_EQ(renderSystem.LastFrame().Instances().size(), 1u);

    tap.Clear();
    // Five frames, about 0.08 s, let the fade begin, so the checks after the return also show that
    // no tween outlives it.
    Frames(5);
    TapQueue::Clear();  // removes the tap: the marker goes back at once
    Frames(1);
    EXPECT_EQ(renderSystem.LastFrame().Sprites().size(), 0u);
    EXPECT_EQ(renderSystem.LastFrame().Instances().size(), 0u);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "a pooled marker runs no fade";

    // The oldest idle copy comes out first; cycle through both to reuse this one.
    Tap& second = TapQueue::JumpTap(Id(2));
    TapRenderer* again = &Place(second);
    if (again != &marker) {
        second.Remove();
        Tap& third = TapQueue::JumpTap(Id(3));
        again = &Place(third);
    }
    // It has to be the very marker that was lit and cleared: a copy that was never used would show
    // the idle values anyway.
    ASSERT_EQ(again, &marker);
    Frames(1);
    EXPECT_EQ(marker.MarkerColor(), marker.turnedOffColor);
    EXPECT_FLOAT_EQ(marker.ArrowAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Scale(marker), marker.turnedOffScale);
}

}  // namespace
}  // namespace brindle
