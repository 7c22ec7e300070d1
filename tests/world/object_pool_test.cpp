/*
 * Drives ObjectPool and PoolableObject through live scenes: copies are preloaded, taken out,
 * returned and reused, and pools are looked up by key. Most tests build their pools with MakePool
 * and then step frames, because preloading advances with the frames. A copy goes back through its
 * own PoolableObject, which hands it to the pool that made it. The key registry is shared by the
 * pools, so a test that builds several unrelated ones gives each its own key.
 */
#include "world/object_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/log_expectation.h"
#include "tests/world/world_test_support.h"

namespace brindle {
namespace {

using testing_support::WorldFixture;

// An empty component that lets the tests ask for a copy by component type.
class Marker : public scene::Component {};

class ObjectPools : public WorldFixture {
protected:
    // Makes an active pool whose object is named after the key, "Fifo" giving "FifoPool". Its
    // copies carry a PoolableObject, through which a test returns them, and a Marker.
    ObjectPool& MakePool(const char* poolKey, int preload, bool limit = false) {
        scene::GameObject& object = scene.CreateObject(std::string(poolKey) + "Pool");
        object.SetActive(false);  // set up before it wakes, as a scene builder does
        auto& pool = object.AddComponent<ObjectPool>();
        pool.key = poolKey;
        pool.preload = preload;
        pool.limitPooling = limit;
        pool.poolingTemplate = scene::Template("Copy", [](scene::GameObject& root) {
            root.AddComponent<PoolableObject>();
            root.AddComponent<Marker>();
        });
        // Key, preload, limit and template have to be set by now, as activation is what lets the
        // pool wake with them.
        object.SetActive(true);
        return pool;
    }

    // The manager belongs to the base class, so it is constructed before this initialiser uses it.
    scene::Scene& scene = manager.CreateScene("Pools");
};

TEST_F(ObjectPools, PreloadCreatesOneCopyPerFrameFromTheFirstFrame) {
    struct Case {
        int preload;
        std::vector<std::size_t> idleAfterFrame;  // after frames 1, 2, 3, 4
    };
    // A preload of 3 reads 1, 2, 3 and then stays at 3; a negative preload acts like zero.
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, {1, {1, 1, 1, 1}}, {2, {1, 2, 2, 2}}, {3, {1, 2, 3, 3}}, {-2, {0, 0, 0, 0}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preload);
        // Pools of earlier cases stay in the scene, so the counter gives each case a key of its
        // own.
        ObjectPool& pool = MakePool(("Preload" + std::to_string(n++)).c_str(), c.preload);
        for (std::size_t frame = 0; frame < c.idleAfterFrame.size(); ++frame) {
            Frames(1);
            EXPECT_EQ(pool.PooledCount(), c.idleAfterFrame[frame]) << "frame " << frame + 1;
        }
        // Nothing was taken out, so the created and idle counts agree.
        EXPECT_EQ(pool.CreatedCount(), c.idleAfterFrame.back());
    }
}

TEST_F(ObjectPools, EmptyPoolGrowsByOneUnlessLimited) {
    ObjectPool& growing = MakePool("Growing", 0, false);
    ObjectPool& limited = MakePool("Limited", 0, true);
    Frames(1);

    scene::GameObject* copy = growing.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &growing.Object());
    EXPECT_EQ(growing.PooledCount(), 0u);
    EXPECT_EQ(growing.CreatedCount(), 1u);
    // The first copy is still in use, so this request has to create a second one.
    EXPECT_NE(growing.GetObject<Marker>(), nullptr);
    EXPECT_EQ(growing.CreatedCount(), 2u);

    // With nothing preloaded and growth forbidden, both forms of the request return null and
    // create nothing.
    EXPECT_EQ(limited.GetObject(), nullptr);
    EXPECT_EQ(limited.GetObject<Marker>(), nullptr);
    EXPECT_EQ(limited.CreatedCount(), 0u);
}

TEST_F(ObjectPools, CopiesComeOutInTheOrderTheyWentIn) {
    ObjectPool& pool = MakePool("Fifo", 0);
    Frames(1);
    scene::GameObject* a = pool.GetObject();
    scene::GameObject* b = pool.GetObject();
    scene::GameObject* c = pool.GetObject();
    // The order b, c, a differs from the order of creation, and last-in-first-out would give a, c,
    // b, so only a queue passes.
    b->GetComponent<PoolableObject>()->ReturnToPool();
    c->GetComponent<PoolableObject>()->ReturnToPool();
    a->GetComponent<PoolableObject>()->ReturnToPool();
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), c);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.CreatedCount(), 3u);
}

TEST_F(ObjectPools, ReturnedCopyIsParkedInactiveUnderItsPool) {
    ObjectPool& pool = MakePool("Parking", 0);
    // A moved and turned pool: the parking place is in world space all the same.
    pool.GetTransform().SetPosition({5.0f, -3.0f, 1.0f});
    pool.GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    Frames(1);
    scene::GameObject* copy = pool.GetObject();
    // Detached first, so the parent check below proves that returning puts the copy back under its
    // pool.
    copy->SetParent(nullptr);
    copy->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    copy->GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    auto& poolable = *copy->GetComponent<PoolableObject>();
    int returns = 0;
    rx::Subscription watch = poolable.OnReturnToPool().Subscribe([&](const rx::Unit&) { ++returns; });

    poolable.ReturnToPool();
    const glm::vec3 at = copy->GetTransform().Position();
    EXPECT_NEAR(at.x, 2000.0f, 1e-2f);
    EXPECT_NEAR(at.y, 2000.0f, 1e-2f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(copy->GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &pool.Object());
    EXPECT_EQ(poolable.myPool, &pool);
    EXPECT_EQ(returns, 1);

    // Returning again does not queue it twice, which would hand it to two users.
    poolable.ReturnToPool();
    EXPECT_EQ(pool.PooledCount(), 1u);
    EXPECT_EQ(returns, 1);
}

TEST_F(ObjectPools, CopyWithoutAPoolIsOnlyMovedAside) {
    scene::GameObject& loose = scene.CreateObject("Loose");
    loose.GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
    auto& poolable = loose.AddComponent<PoolableObject>();
    int returns = 0;
    rx::Subscription watch = poolable.OnReturnToPool().Subscribe([&](const rx::Unit&) { ++returns; });
    poolable.ReturnToPool();
    // Without a pool the copy goes to 1000, not 2000, and stays active, yet the event still fires.
    EXPECT_EQ(loose.GetTransform().Position(), glm::vec3(1000.0f, 1000.0f, 0.0f));
    EXPECT_TRUE(loose.ActiveSelf());
    EXPECT_EQ(returns, 1);
}

TEST_F(ObjectPools, RegistryFindsEachKeyOnceAndForgetsDestroyedPools) {
    ObjectPool& first = MakePool("Shared", 0);
    // Set up before the second pool wakes, since that is when the error is logged.
    test_support::ExpectLog twice(core::LogLevel::Error, "the key \"Shared\" is already registered");
    MakePool("Shared", 0);  // a configuration error: logged, the first one stays
    EXPECT_EQ(ObjectPool::Get("Shared"), &first);
    test_support::ExpectLog unknown(core::LogLevel::Error, "no pool registered as");
    EXPECT_EQ(ObjectPool::Get("Missing"), nullptr);

    first.Object().Destroy();
    Frames(1);
    // The second "Shared" pool is still alive but does not inherit the key.
    EXPECT_EQ(ObjectPool::Get("Shared"), nullptr);
}

TEST_F(ObjectPools, PersistentWorldRegistersTheFivePools) {
    BuildWorld();
    for (const char* key : {"Tile", "Tap", "Star", "Rabbit", "Gem"}) {
        SCOPED_TRACE(key);
        ObjectPool* pool = ObjectPool::Get(key);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->Key(), key);
        EXPECT_GT(pool->preload, 0);
        EXPECT_FALSE(pool->limitPooling);
    }
    EXPECT_TRUE(BackgroundObjectDictionary::IsReady());
    EXPECT_TRUE(BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Gimmick::Fast).IsValid());
}

}  // namespace
}  // namespace brindle
