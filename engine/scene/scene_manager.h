#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_operation.h"
#include "engine/scene/task.h"

namespace brindle::scene {

// Owns the loaded scenes and runs the components' frame hooks. The game uses the engine context's
// (Main()); tests may make their own and call the phases by hand (or through AttachTo).
//
// Frame order: BeginFrame (pending unloads, then pending loads) ... RunStart, RunUpdate ...
// (timers, tasks and tweens) ... RunLateUpdate, EndFrame (deferred destruction) ... render.
class SceneManager {
public:
    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // The current engine context's manager.
    static SceneManager& Main();

    // Destroys every scene and the persistent scene's objects now (their destroy hooks first, all of
    // them, then the objects). The engine context calls it first when it goes.
    void DestroyAll();

    // Scenes by name, so lists of names set in a scene can be loaded.
    void Register(std::string name, Scene::Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Builds the scene at the start of the next frame, then completes. An unregistered name logs an
    // error and completes unsuccessfully on that frame.
    SceneOperation LoadAdditive(std::string_view name);
    SceneOperation LoadAdditive(std::string name, Scene::Builder builder);
    // Destroys the scene's objects at the start of the next frame, then completes. Unloading a scene
    // already being unloaded returns that operation; an unknown name completes unsuccessfully there.
    SceneOperation Unload(std::string_view name);
    SceneOperation Unload(Scene& scene);

    // A scene made and loaded at once (the boot scene, tests).
    Scene& CreateScene(std::string name);
    // Loaded and not yet destroyed by an unload (an unload in progress still counts as loaded).
    bool IsLoaded(std::string_view name) const;
    Scene* FindScene(std::string_view name) const;
    std::size_t SceneCount() const { return _scenes.size(); }
    Scene& SceneAt(std::size_t index) const { return *_scenes[index]; }

    // Objects moved here live until the manager goes away; no unload touches this scene.
    Scene& PersistentScene() { return *_persistent; }
    // Only root objects can persist; a child is left where it is (with a warning).
    bool Persist(GameObject& object);

    // Searches every loaded scene and the persistent one by path ("Root/Child").
    GameObject* Find(std::string_view path) const;

    TaskScheduler& Tasks() { return _tasks; }

    // Told about every object just before it is freed (the tween runner kills tweens bound to it).
    using DestroyListener = void (*)(GameObject& object, void* context);
    void AddDestroyListener(DestroyListener listener, void* context);
    void RemoveDestroyListener(DestroyListener listener, void* context);

    // Registers the phases below into a frame loop: BeginFrame in Input (register scenes before other
    // input hooks so loads land at the very start), RunStart in Start, RunUpdate in Update, the task
    // scheduler in Timers, RunLateUpdate in LateUpdate and EndFrame first in Render. Main() is
    // registered into core::MainLoop() on first use.
    rx::Lifetime AttachTo(core::FrameLoop& loop);

    // Frame phases.
    void BeginFrame();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void EndFrame();

    std::size_t LiveComponentCount() const { return _running.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    struct PendingLoad {
        std::string name;
        Scene::Builder builder;
        SceneOperation operation;
    };
    struct PendingUnload {
        Scene* scene;
        SceneOperation operation;
    };

    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    // Runs OnDisable/OnDestroy for the subtree and frees it.
    void DestroyNow(GameObject& object);
    // OnDisable/OnDestroy only; the objects stay allocated until DestroyNow.
    void RunDestroyHooks(GameObject& object);
    void RunDestroyHooks(Scene& scene);
    void DestroyComponentNow(Component& component);
    void RemoveDeadComponents();
    void DestroyScene(Scene& scene);
    void NotifyDestroyed(GameObject& object);

    std::unordered_map<std::string, Scene::Builder> _registry;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<PendingUnload> _pendingUnloads;

    std::vector<Component*> _startQueue;
    std::vector<Component*> _running;  // started components, in start order
    // The started components whose Update / LateUpdate is their own, in start order.
    std::vector<Component*> _updating;
    std::vector<Component*> _lateUpdating;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    bool _haveDeadComponents = false;

    struct ListenerEntry {
        DestroyListener listener;
        void* context;
    };
    std::vector<ListenerEntry> _destroyListeners;
    TaskScheduler _tasks;
};

}  // namespace brindle::scene
