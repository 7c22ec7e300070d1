#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/physics/scene_bridge.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "presentation/background_object_dictionary.h"
#include "progress/level_progress_manager.h"
#include "scenes/persistent_world.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/engine/prefs/temp_store.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"
#include "world/object_pool.h"

namespace brindle::testing_support {

// The game's own frame loop (timers of the world objects run on it) at a fixed 1/60 s, with a scene
// manager and a physics scene of the test's own, and every static register fresh.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() { ResetStatics(); }
    ~WorldFixture() override {
        // The registries point into objects of this test's scenes: empty them while those still exist.
        TileManager::Clear();
        TapQueue::Clear();
        ResetStatics();
    }

    static void ResetStatics() {
        TileManager::Clear();
        TapQueue::Clear();
        core::MainLoop().Reset();
    }

    void Frames(int n) { driver.Run(n); }

    // The persistent world loaded as the game loads it (objects wake once the builder is done), with
    // the null renderer for its placeholder art. Takes one frame.
    void BuildWorld() {
        manager.LoadAdditive("PersistentWorld", [this](scene::Scene& world) {
            BuildPersistentWorld(world, {&renderer, &physics});
        });
        Frames(1);
    }

    static ObjectPool& Pool(const char* key) {
        ObjectPool* pool = ObjectPool::Get(key);
        EXPECT_NE(pool, nullptr) << key;
        return *pool;
    }

    // Components T on in-use (active) copies of a pool, in child order.
    template <typename T>
    static std::vector<T*> InUse(const char* key) {
        std::vector<T*> found;
        scene::GameObject& pool = Pool(key).Object();
        for (std::size_t i = 0; i < pool.ChildCount(); ++i) {
            scene::GameObject& child = pool.Child(i);
            if (!child.ActiveSelf()) continue;
            if (T* t = child.GetComponent<T>()) found.push_back(t);
        }
        return found;
    }

    prefs::testing::TempStore store;
    render::NullRenderer renderer;
    physics::PhysicsScene physics;  // before the manager: colliders release their bodies into it
    core::FrameLoop& loop = core::MainLoop();
    scene::SceneManager manager;
    rx::Lifetime sceneHooks = manager.AttachTo(loop);
    rx::Subscription physicsHook = physics.AttachTo(loop);
    core::FixedStepDriver driver{loop};
};

}  // namespace brindle::testing_support
