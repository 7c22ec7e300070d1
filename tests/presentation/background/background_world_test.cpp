#include <gtest/gtest.h>

#include <vector>

#include "engine/entities/components.h"
#include "engine/entities/world.h"
#include "engine/random/random.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "presentation/background/background_components.h"
#include "presentation/background/background_height_tweening_system.h"
#include "presentation/background/background_object_entities_generator.h"
#include "presentation/background/background_plain_setter.h"
#include "presentation/background/background_swap_system.h"
#include "presentation/background_object_dictionary.h"
#include "state/contrast_setting.h"
#include "state/level.h"
#include "state/motion_setting.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"
#include "tests/support/allocation_counter.h"

namespace brindle {
namespace {

using Generator = BackgroundObjectEntitiesGenerator;
using Tweening = BackgroundHeightTweeningSystem;

render::TextureHandle Texture(std::uint32_t index) {
    render::TextureHandle t;
    t.index = index;
    t.generation = 1;
    return t;
}

TEST(BackgroundShapes, HeightAndWidthFollowTheOvershootingCurve) {
    struct Case {
        float progress;
        float width;
        float height;
    };
    // Flat and wide at the start, the overshoot at 0.75, the target at rest.
    const Case cases[] = {{0.0f, 1.2f, 0.1f}, {0.75f, 0.3734f, 0.6695f}, {1.0f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        const glm::vec2 wh = Tweening::Scales(0.5f, c.progress);
        EXPECT_NEAR(wh.x, c.width, 1e-3f) << c.progress;
        EXPECT_NEAR(wh.y, c.height, 1e-3f) << c.progress;
    }
    EXPECT_FLOAT_EQ(Tweening::Evaluate(0.75f), 1.125f);
}

TEST(BackgroundShapes, OverlappingClustersShrinkInOrderUntilTheyTouch) {
    // 0 and 1 are 5 apart; 2 is far from both.
    std::vector<Generator::Cluster> clusters = {
        {{0.0f, 0.0f, 19.5f}, 12.0f}, {{3.0f, 4.0f, 19.5f}, 13.0f}, {{100.0f, 0.0f, 19.5f}, 11.0f}};
    Generator::SeparateClusters(clusters);
    EXPECT_NEAR(clusters[0].radius, 2.4f, 1e-5f);
    EXPECT_NEAR(clusters[1].radius, 2.6f, 1e-5f);
    EXPECT_FLOAT_EQ(clusters[2].radius, 11.0f);
}

TEST(BackgroundShapes, TheAreaGivesTwentyFiveSeparatedClusters) {
    const auto clusters =
        Generator::GetClusters(Generator::AreaMin, Generator::AreaMax, Generator::ClusterCount);
    ASSERT_EQ(clusters.size(), 25u);
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        EXPECT_GE(clusters[i].center.z, 19.3f);
        EXPECT_LE(clusters[i].center.z, 19.7f);
        for (std::size_t j = i + 1; j < clusters.size(); ++j)
            EXPECT_GE(glm::distance(clusters[i].center, clusters[j].center),
                      clusters[i].radius + clusters[j].radius - 1e-4f);
    }
}

// A store of the test's own, made before the scenes and gone after them.
struct OwnStore {
    prefs::testing::TempStore store;
    entities::World world;
};

// The three systems on a scene of their own, over a store of their own, with a dictionary whose
// Basic world has one unit-box object.
class BackgroundWorldTest : public ::testing::Test, protected OwnStore, protected testing::PresentationLoop {
protected:
    BackgroundWorldTest() : testing::PresentationLoop("GamePlay") {
        core::MainLoop().Reset();
        Level::Reset();
        BackgroundObjectDictionary::Reset();
        // The scatter is random: a seed of the test's own, so it does not depend on the tests before it.
        random::Random::InitState(5);
        scene::GameObject& tables = scene.CreateObject("Tables");
        BackgroundObjectDictionary::BackgroundData basic;
        basic.objectList.push_back({{}, {}, glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f)});
        basic.plainSprite.texture = Texture(7);
        basic.highContrastPlainSprite.texture = Texture(17);
        BackgroundObjectDictionary::BackgroundData zoom;
        zoom.gimmick = LevelGimmick::Gimmick::Zoom;
        zoom.plainSprite.texture = Texture(8);
        // Filled when it wakes: its data comes first.
        tables.SetActive(false);
        tables.AddComponent<BackgroundObjectDictionary>().backgroundData = {basic, zoom};
        tables.SetActive(true);
    }
    ~BackgroundWorldTest() override {
        BackgroundObjectDictionary::Reset();
        Level::Reset();
        core::MainLoop().Reset();
    }

    void MakeSystems() {
        scene::GameObject& object = scene.CreateObject("BackgroundWorld");
        object.SetActive(false);
        swap = &object.AddComponent<BackgroundSwapSystem>();
        swap->world = &world;
        object.AddComponent<BackgroundHeightTweeningSystem>().world = &world;
        object.AddComponent<BackgroundBillboardSystem>().world = &world;
        object.SetActive(true);
    }

    std::size_t Count(auto tag) { return world.Count<decltype(tag)>(); }
    int Resting() {
        int n = 0;
        world.Each<HeightTweener>([&](entities::Entity e, HeightTweener& t) {
            if (t.progress() >= 1.0f && !world.Has<HeightTweenerAppearing>(e) &&
                !world.Has<HeightTweenerDisappearing>(e))
                ++n;
        });
        return n;
    }

    BackgroundSwapSystem* swap = nullptr;
};

TEST_F(BackgroundWorldTest, TheFirstStageRaisesAFullSetAndEachChangeSwapsItForAFreshOne) {
    MakeSystems();
    Frames(1);
    // 25 clusters with one object each, all parked, none sent away.
    EXPECT_EQ(swap->EntityCount(), 50u);
    EXPECT_EQ(Count(BackgroundBillboard{}), 25u);
    EXPECT_EQ(Count(HeightTweenerDisappearing{}), 0u);
    EXPECT_EQ(Count(HeightTweener{}), 0u);

    Frames(45);  // the longest wait, 0.45 s, and the 0.25 s rise
    EXPECT_EQ(Resting(), 25);
    world.Each<HeightTweener, entities::NonUniformScale, entities::Translation>(
        [](entities::Entity, HeightTweener& t, entities::NonUniformScale& s, entities::Translation& p) {
            EXPECT_NEAR(s.value.x, t.scaleTarget, 1e-4f);
            EXPECT_NEAR(s.value.y, t.scaleTarget, 1e-4f);
            EXPECT_FLOAT_EQ(s.value.z, 0.7f);
            EXPECT_NEAR(p.value.y, 0.0f, 1e-4f);  // level with its cluster's centre
        });

    // Same gimmick or not, every change sends the standing set away and raises a new one.
    for (int stage : {1, 2}) {
        Level::SetCurrentLevel(stage);
        Frames(1);
        EXPECT_EQ(swap->EntityCount(), 100u);
        Frames(60);
        EXPECT_EQ(swap->EntityCount(), 50u) << "stage " << stage;
        EXPECT_EQ(Resting(), 25);
    }
}

TEST_F(BackgroundWorldTest, AChangeDuringTheRiseSendsTheRisingObjectsAwayAndLeavesTheParkedOnes) {
    MakeSystems();
    Frames(24);  // 0.4 s: some objects rise, the others still wait to
    const int rising = static_cast<int>(Count(HeightTweener{}));
    ASSERT_GT(rising, 0);
    ASSERT_LT(rising, 25);
    Level::SetCurrentLevel(1);
    Frames(90);
    // The risers turned round and went with their clusters; the parked ones rose beside the new set.
    const int parked = 25 - rising;
    EXPECT_EQ(swap->EntityCount(), static_cast<std::size_t>(2 * (25 + parked)));
    EXPECT_EQ(Resting(), 25 + parked);
}

TEST_F(BackgroundWorldTest, ObjectsThatStoodStillForAWhileStillSinkWhenSentAway) {
    MakeSystems();
    Frames(120);
    ASSERT_EQ(Resting(), 25);
    Level::SetCurrentLevel(1);
    Frames(12);  // past the longest wait, not yet down
    int low = 0;
    world.Each<HeightTweenerDisappearing, HeightTweener, entities::NonUniformScale, entities::Translation>(
        [&](entities::Entity, HeightTweenerDisappearing&, HeightTweener& t, entities::NonUniformScale& s,
            entities::Translation& p) {
            if (t.progress() >= 0.5f) return;  // still in the overshoot
            ++low;
            EXPECT_LT(s.value.y, t.scaleTarget);
            EXPECT_GT(s.value.x, s.value.y);
            EXPECT_LT(p.value.y, 0.0f);
        });
    EXPECT_GT(low, 0);
}

// Reduce motion: each object is either standing at its full height on its cluster's centre line or
// gone, on every frame of the first rise and of a change; the sets still come and go as before.
TEST_F(BackgroundWorldTest, WithReducedMotionObjectsNeitherRiseNorSink) {
    MotionSetting::SetReduced(true);
    MakeSystems();
    int standing = 0;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 60) Level::SetCurrentLevel(1);
        Frames(1);
        standing = 0;
        world.Each<HeightTweener, entities::NonUniformScale, entities::Translation>(
            [&](entities::Entity, HeightTweener& t, entities::NonUniformScale& s, entities::Translation& p) {
                ++standing;
                EXPECT_NEAR(s.value.y, t.scaleTarget, 1e-4f) << "frame " << frame;
                EXPECT_NEAR(s.value.x, t.scaleTarget, 1e-4f) << "frame " << frame;
                EXPECT_NEAR(p.value.y, 0.0f, 1e-4f) << "frame " << frame;
            });
        if (frame == 59) {
            EXPECT_EQ(standing, 25);
        }
    }
    EXPECT_EQ(standing, 25);
    EXPECT_EQ(swap->EntityCount(), 50u);
}

TEST_F(BackgroundWorldTest, StandingAndSwappingAllocatesNothingOnceThePoolsHaveGrown) {
    MakeSystems();
    Frames(60);
    Level::SetCurrentLevel(1);
    Frames(60);
    Level::SetCurrentLevel(2);
    Frames(1);
    // The frames after a change: sinking, destroying and rising all reuse what the first changes made.
    test_support::CountAllocations scope;
    Frames(60);
    EXPECT_EQ(scope.Count(), 0u) << scope.FirstAllocation();
}

TEST_F(BackgroundWorldTest, TheGroundCrossFadesBetweenItsTwoPicturesOnEveryChange) {
    scene::GameObject& ground = scene.CreateObject("Ground");
    ground.SetActive(false);
    auto& mesh = ground.AddComponent<render::MeshRenderer>();
    auto& plain = ground.AddComponent<BackgroundPlainSetter>(tweens);
    plain.meshRenderer = &mesh;
    ground.SetActive(true);
    const render::PropertyId first = render::properties::MainTexture();
    const render::PropertyId second = render::PropertyId::Of("_MainTex2");
    Frames(60);
    EXPECT_EQ(mesh.FindProperty(first)->texture, Texture(7));
    EXPECT_FLOAT_EQ(plain.Fading(), 0.0f);

    struct Step {
        int stage;
        render::PropertyId slot;
        render::TextureHandle texture;
        float fading;
    };
    // Stage 13 has the Zoom ground, stage 12 the Basic one; the slot not showing takes the new
    // picture each time.
    const Step steps[] = {{13, second, Texture(8), 1.0f}, {12, first, Texture(7), 0.0f}};
    for (const Step& step : steps) {
        Level::SetCurrentLevel(step.stage);
        EXPECT_EQ(mesh.FindProperty(step.slot)->texture, step.texture);
        Frames(20);
        EXPECT_GT(plain.Fading(), 0.05f);
        EXPECT_LT(plain.Fading(), 0.95f);
        Frames(30);
        EXPECT_FLOAT_EQ(plain.Fading(), step.fading);
    }
}

// The high-contrast ground replaces the shown one at once when the setting changes, and the
// stages after it fade between high-contrast grounds (a world without one keeps its usual ground).
TEST_F(BackgroundWorldTest, TheHighContrastGroundFollowsTheSetting) {
    scene::GameObject& ground = scene.CreateObject("Ground");
    ground.SetActive(false);
    auto& mesh = ground.AddComponent<render::MeshRenderer>();
    ground.AddComponent<BackgroundPlainSetter>(tweens).meshRenderer = &mesh;
    ground.SetActive(true);
    const render::PropertyId first = render::properties::MainTexture();
    const render::PropertyId second = render::PropertyId::Of("_MainTex2");
    Frames(60);
    EXPECT_EQ(mesh.FindProperty(first)->texture, Texture(7));
    ContrastSetting::SetHigh(true);
    EXPECT_EQ(mesh.FindProperty(first)->texture, Texture(17));
    Level::SetCurrentLevel(13);  // Zoom, which has no high-contrast ground here
    EXPECT_EQ(mesh.FindProperty(second)->texture, Texture(8));
    Level::SetCurrentLevel(12);
    EXPECT_EQ(mesh.FindProperty(first)->texture, Texture(17));
    ContrastSetting::SetHigh(false);
    EXPECT_EQ(mesh.FindProperty(first)->texture, Texture(7));
    EXPECT_EQ(mesh.FindProperty(second)->texture, Texture(8));
}

}  // namespace
}  // namespace brindle
