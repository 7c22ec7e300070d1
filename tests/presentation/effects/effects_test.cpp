// The run's effects on a null renderer: the dots' pool and what it draws, the shake's course and the
// switch that turns motion down.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/entities/components.h"
#include "engine/entities/render_hook.h"
#include "engine/entities/world.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "presentation/effects/fall_shake.h"
#include "presentation/effects/particle_bursts.h"
#include "presentation/effects/run_effects.h"
#include "state/motion_setting.h"
#include "tests/engine/prefs/temp_store.h"
#include "tests/presentation/presentation_loop.h"
#include "tests/support/allocation_counter.h"

namespace brindle::testing {
namespace {

class EffectsTest : public ::testing::Test, protected prefs::testing::TempStore, protected PresentationLoop {
protected:
    EffectsTest() : PresentationLoop("GamePlay") {
        core::MainLoop().Reset();
        entities::World::Default().Clear();
        render::MaterialDesc material;
        material.blend = render::BlendMode::Transparent;
        auto& object = scene.CreateObject("Effects");
        bursts = &object.AddComponent<ParticleBursts>();
        bursts->mesh = renderer.CreateMesh(render::MakeDisc(1.0f, 8));
        bursts->material = renderer.CreateMaterial(material);
        Frames(1);
    }
    ~EffectsTest() override {
        core::MainLoop().Reset();
        entities::World::Default().Clear();
    }

    // The dots drawn at a size above nothing.
    int Shown() {
        int shown = 0;
        entities::World::Default().Each<entities::NonUniformScale, entities::InstanceColor>(
            [&](entities::Entity, entities::NonUniformScale& scale, entities::InstanceColor&) {
                shown += scale.value.x > 0.0f;
            });
        return shown;
    }

    ParticleBursts* bursts = nullptr;
    rx::Subscription drawing = entities::AttachRendering(entities::World::Default(), renderSystem);
};

// Every dot exists from the start; bursts and their frames, drawn, allocate nothing, a burst beyond
// the pool takes the oldest dots, and all of them are gone once their life is over.
TEST_F(EffectsTest, BurstsUseTheFixedPoolAllocateNothingAndDieOut) {
    EXPECT_EQ(entities::World::Default().AliveCount(), static_cast<std::size_t>(ParticleBursts::Capacity));
    EXPECT_EQ(Shown(), 0);
    const BurstStyle style{{1.0f, 0.8f, 0.2f, 1.0f}, 12, 2.0f, 1.0f, 0.1f, 0.5f};
    std::size_t allocations = 0;
    for (int frame = 0; frame < 120; ++frame) {
        test_support::CountAllocations count;
        if (frame % 4 == 0) bursts->Burst({1.0f, 2.0f, 0.0f}, style);
        Frames(1);
        allocations += count.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(bursts->LiveCount(), 2 * style.count);
    EXPECT_EQ(Shown(), bursts->LiveCount());
    // More than the pool holds at once: the oldest dots are taken again, nothing is made.
    BurstStyle big = style;
    big.count = ParticleBursts::Capacity + 40;
    bursts->Burst({0.0f, 0.0f, 0.0f}, big);
    EXPECT_EQ(bursts->LiveCount(), ParticleBursts::Capacity);
    EXPECT_EQ(Shown(), ParticleBursts::Capacity);
    EXPECT_EQ(entities::World::Default().AliveCount(), static_cast<std::size_t>(ParticleBursts::Capacity));
    Frames(60);
    EXPECT_EQ(bursts->LiveCount(), 0);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(EffectsTest, ADotRisesTowardsTheCameraShrinksAndFades) {
    bursts->Emit({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.2f, 1.0f);
    Frames(45);
    bool seen = false;
    entities::World::Default()
        .Each<entities::Translation, entities::NonUniformScale, entities::InstanceColor>(
            [&](entities::Entity, entities::Translation& at, entities::NonUniformScale& scale,
                entities::InstanceColor& color) {
                if (scale.value.x <= 0.0f) return;
                seen = true;
                EXPECT_GT(at.value.x, 0.2f);
                EXPECT_LT(at.value.z, 0.0f);
                EXPECT_LT(scale.value.x, 0.2f);
                EXPECT_LT(color.value.a, 1.0f);
            });
    EXPECT_TRUE(seen);
}

TEST(FallShake, JoltsAndSettlesBackToItsPlace) {
    EXPECT_EQ(FallShake::Offset(0.0f, 0.4f, 0.2f), glm::vec3(0.0f)) << "it starts from its place";
    EXPECT_GT(glm::length(FallShake::Offset(0.05f, 0.4f, 0.2f)), 0.05f);
    EXPECT_LE(glm::length(FallShake::Offset(0.05f, 0.4f, 0.2f)), 0.2f * 1.4143f);
    EXPECT_LT(glm::length(FallShake::Offset(0.35f, 0.4f, 0.2f)), 0.01f);
    EXPECT_EQ(FallShake::Offset(0.4f, 0.4f, 0.2f), glm::vec3(0.0f));
    EXPECT_EQ(FallShake::Offset(-1.0f, 0.4f, 0.2f), glm::vec3(0.0f));
}

// One switch, stored, for both the shake and the trail.
TEST_F(EffectsTest, ReducedMotionTurnsTheTrailOffAndIsKept) {
    RunEffects effects;
    EXPECT_TRUE(effects.Trails(effects.trailSpeed));
    EXPECT_FALSE(effects.Trails(effects.trailSpeed - 0.1f));
    MotionSetting::SetReduced(true);
    EXPECT_FALSE(effects.Trails(effects.trailSpeed * 2.0f));
    EXPECT_EQ(prefs::Store().GetInt(MotionSetting::Key, 0), 1);
    MotionSetting::SetReduced(false);
    EXPECT_TRUE(effects.Trails(effects.trailSpeed));
}

}  // namespace
}  // namespace brindle::testing
