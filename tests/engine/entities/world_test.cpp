/*
 * Tests the entity world and the transform passes that run over it. Entities are handles of an
 * index and a generation; components are added to them singly or through an archetype, and Each
 * walks the entities that have all the types asked for. Transforms start as translation, rotation
 * and scale components and end in LocalToWorld, going through the parent where there is one. The
 * last test repeats this work for many frames and expects no allocation.
 */
#include "engine/entities/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/entities/components.h"
#include "engine/entities/transform_system.h"
#include "tests/support/allocation_counter.h"

namespace brindle::entities {
namespace {

struct Tag {};
struct Height {
    float progress = 0.0f;
};

// A handle is only good while its generation matches. Destroying an entity frees its index for the
// next one, so the old handle must fail in each call rather than reach the newcomer.
TEST(EntityWorld, DestroyedIdsStayStaleWhenTheirSlotIsReused) {
    World world;
    const Entity first = world.Create();
    world.Add<Height>(first, {0.5f});
    ASSERT_TRUE(world.Destroy(first));
    const Entity reused = world.Create();

    EXPECT_EQ(reused.index, first.index);
    EXPECT_NE(reused.generation, first.generation);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.Destroy(first));
    EXPECT_EQ(world.Add<Height>(first, {1.0f}), nullptr);
    EXPECT_EQ(world.Get<Height>(first), nullptr);
    EXPECT_FALSE(world.Remove<Height>(first));
    // The new entity in the old slot did not inherit the old components.
    EXPECT_FALSE(world.Has<Height>(reused));
    // A default-made handle names no entity, so destroying it is refused and the alive count stays
    // at 1.
    EXPECT_FALSE(world.Destroy(Entity{}));
    EXPECT_EQ(world.AliveCount(), 1u);
}

TEST(EntityWorld, ArchetypesCreateDefaultComponentsAndAddReplaces) {
    World world;
    const Archetype tile = world.CreateArchetype<RenderMesh, LocalToWorld, Translation>();
    const Entity entity = world.Create(tile);
    ASSERT_NE(world.Get<LocalToWorld>(entity), nullptr);
    EXPECT_EQ(world.Get<LocalToWorld>(entity)->value, glm::mat4(1.0f));
    EXPECT_FALSE(world.Has<Rotation>(entity));
    // The archetype already gave this entity a Translation, so Add overwrites it and the count
    // stays at 1.
    world.Add<Translation>(entity, {{1, 2, 3}});
    EXPECT_EQ(world.Get<Translation>(entity)->value, glm::vec3(1, 2, 3));
    EXPECT_EQ(world.Count<Translation>(), 1u);
}

TEST(EntityWorld, EachVisitsExactlyTheEntitiesWithEveryTypeAndSurvivesDestroyingThem) {
    World world;
    std::vector<Entity> tagged;
    for (int i = 0; i < 6; ++i) {
        const Entity e = world.Create();
        world.Add<Height>(e, {static_cast<float>(i)});
        if (i % 2 == 0) {
            world.Add<Tag>(e);
            tagged.push_back(e);
        }
    }
    std::vector<Entity> seen;
    // Entities 0, 2 and 4 have both types. Those with heights 2 and 4 are destroyed during their
    // own visit, which leaves one tagged entity and 6 - 2 = 4 alive.
    world.Each<Tag, Height>([&](Entity e, Tag&, Height& h) {
        seen.push_back(e);
        if (h.progress >= 2.0f) world.Destroy(e);
    });
    // Sorted by index, so the test does not depend on the order of the visits.
    std::sort(seen.begin(), seen.end(), [](Entity a, Entity b) { return a.index < b.index; });
    EXPECT_EQ(seen, tagged);
    EXPECT_EQ(world.Count<Tag>(), 1u);
    EXPECT_EQ(world.AliveCount(), 4u);

    int visits = 0;
    world.Each<Tag, Height>([&](Entity, Tag&, Height&) { ++visits; });
    EXPECT_EQ(visits, 1);
    world.Each<Rotation>([&](Entity, Rotation&) { ++visits; });  // no pool yet
    EXPECT_EQ(visits, 1);
}

TEST(EntityWorld, ChildrenComposeWithTheirParentWhateverTheOrder) {
    World world;
    // The child is created before its parent, so a single pass in creation order would meet it too
    // early.
    const Entity child = world.Create();
    const Entity cluster = world.Create();
    world.Add<Translation>(cluster, {{10, 0, 19.5f}});
    world.Add<Rotation>(cluster, {glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))});
    world.Add<LocalToWorld>(cluster);
    world.Add<Translation>(child, {{1, 0, 0}});
    world.Add<NonUniformScale>(child, {{0.7f, 0.7f, 0.7f}});
    world.Add<Parent>(child, {cluster});
    world.Add<LocalToParent>(child);
    world.Add<LocalToWorld>(child);
    const Entity fixed = world.Create();
    world.Add<LocalToWorld>(fixed, {glm::translate(glm::mat4(1.0f), glm::vec3(5, 5, 5))});

    UpdateTransforms(world);
    // Column 3 holds the position. The parent's quarter turn takes the child's (1, 0, 0) to (0, 1,
    // 0), and adding (10, 0, 19.5) gives (10, 1, 19.5).
    const glm::vec3 placed = glm::vec3(world.Get<LocalToWorld>(child)->value[3]);
    EXPECT_NEAR(placed.x, 10.0f, 1e-5f);
    EXPECT_NEAR(placed.y, 1.0f, 1e-5f);
    EXPECT_NEAR(placed.z, 19.5f, 1e-5f);
    EXPECT_EQ(world.Get<LocalToParent>(child)->value[0][0], 0.7f);
    // Nothing to compose it from: a hand-set matrix stays.
    EXPECT_EQ(world.Get<LocalToWorld>(fixed)->value[3], glm::vec4(5, 5, 5, 1));

    // With its parent gone the child is placed by its own translation alone, at (1, 0, 0).
    world.Destroy(cluster);
    UpdateTransforms(world);
    EXPECT_EQ(world.Get<LocalToWorld>(child)->value[3], glm::vec4(1, 0, 0, 1));
}

// The composer keeps what it composed; after each change its matrices must still be the ones a
// full composition gives, bit for bit.
TEST(EntityWorld, TheCachingComposerFollowsEveryChangeAfterARest) {
    World world;
    const Archetype placed = world.CreateArchetype<Translation, Rotation, NonUniformScale, LocalToWorld>();
    const Entity cluster = world.Create(placed);
    world.Get<Translation>(cluster)->value = {10, 0, 19.5f};
    const Entity child = world.Create(placed);
    world.Add<Parent>(child, {cluster});
    world.Add<LocalToParent>(child);
    world.Get<Translation>(child)->value = {1, 2, 0};
    const Entity leaf = world.Create(placed);  // under the child: two levels up
    world.Add<Parent>(leaf, {child});
    world.Get<Translation>(leaf)->value = {0, 1, 0};
    Entity tile = world.Create(placed);
    world.Get<Translation>(tile)->value = {3, 0, 0};

    const auto turn = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another and run in this order; the cluster goes last because the
    // first turn needs it alive.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"the cluster turns", [&] { world.Get<Rotation>(cluster)->value = turn(30.0f); }},
        {"the child moves", [&] { world.Get<Translation>(child)->value.y = 0.5f; }},
        {"the child grows",
         [&] {
             world.Get<NonUniformScale>(child)->value = {1.2f, 0.4f, 0.7f};
         }},
        {"the leaf gains a scale", [&] { world.Add<Scale>(leaf, {2.0f}); }},
        {"the tile's slot is reused",
         [&] {
             // The new tile may take the old one's index, so a result kept for that index must not
             // be used for the new entity.
             world.Destroy(tile);
             tile = world.Create(placed);
             world.Get<Translation>(tile)->value = {-4, 0, 0};
         }},
        {"the cluster goes", [&] { world.Destroy(cluster); }},
    };
    // One composer serves all the changes, so what it kept from earlier passes is put to the test
    // each time.
    TransformComposer composer;
    composer.Update(world);
    for (const Change& change : changes) {
        change.apply();
        composer.Update(world);
        composer.Update(world);  // a second pass over unchanged inputs keeps them
        std::vector<glm::mat4> cached;
        // Copied out now, because UpdateTransforms below writes its results into the same
        // components.
        world.Each<LocalToWorld>([&](Entity, LocalToWorld& m) { cached.push_back(m.value); });
        cached.push_back(world.Get<LocalToParent>(child)->value);
        UpdateTransforms(world);
        std::vector<glm::mat4> full;
        world.Each<LocalToWorld>([&](Entity, LocalToWorld& m) { full.push_back(m.value); });
        full.push_back(world.Get<LocalToParent>(child)->value);
        ASSERT_EQ(cached.size(), full.size());
        // Bytes are compared rather than floats, so even 0.0 and -0.0 count as different.
        for (std::size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(std::memcmp(&cached[i], &full[i], sizeof(glm::mat4)), 0)
                << change.what << ", matrix " << i;
    }
}

TEST(EntityWorld, WorldBoundsHoldTheTurnedAndScaledBox) {
    const RenderBounds local{{0, 1, 0}, {1, 2, 0.5f}};
    // Applied from right to left. The scale makes the centre (0, 2, 0) and the extents (2, 4, 1),
    // the turn makes them (-2, 0, 0) and (4, 2, 1), and the move brings the centre to (1, 0, 0).
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)) *
                             glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    const RenderBounds box = WorldBounds(local, turned);
    EXPECT_NEAR(box.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(box.extents.x, 4.0f, 1e-5f);
    EXPECT_NEAR(box.extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(box.extents.z, 1.0f, 1e-5f);
}

TEST(EntityWorld, SteadyIterationAndReuseAllocateNothing) {
    World world;
    const Archetype archetype = world.CreateArchetype<Translation, LocalToWorld, Height>();
    std::vector<Entity> entities;
    for (int i = 0; i < 50; ++i) entities.push_back(world.Create(archetype));
    world.Destroy(entities.back());
    entities.back() = world.Create(archetype);  // every pool and the free list have grown once

    // Counting starts only after the warm-up above, since the first growth of the pools does
    // allocate.
    test_support::CountAllocations counter;
    for (int frame = 0; frame < 60; ++frame) {
        world.Each<Height, Translation>([](Entity, Height& h, Translation& t) {
            h.progress += 1.0f / 60.0f;
            t.value.y = h.progress;
        });
        UpdateTransforms(world);
        // Over 60 frames the first ten places in the list are recycled twice and the other forty
        // once.
        world.Destroy(entities[static_cast<std::size_t>(frame % 50)]);
        entities[static_cast<std::size_t>(frame % 50)] = world.Create(archetype);
    }
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

}  // namespace
}  // namespace brindle::entities
