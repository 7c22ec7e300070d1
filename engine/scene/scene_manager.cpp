/*
 * Keeps the scenes and drives their components through each frame. Load, unload and destroy
 * requests are queued: BeginFrame serves the scene requests and EndFrame the destructions, so the
 * phases between them can walk plain pointers. A component enters through QueueStart, and RunStart
 * puts it on the lists that the two update phases walk, where it stays until its destroy hooks
 * have run. Tearing down an object tree or a scene takes two steps, first the hooks and then the
 * freeing, and the _destroyPending and _destroyed flags keep a hook from running twice when both
 * steps visit the same component.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/installed.h"
#include "engine/core/log.h"

namespace brindle::scene {
namespace {

// Room taken up front so the component lists don't reallocate in ordinary frames; it is not a
// limit, and the lists still grow past it.
constexpr std::size_t ReservedComponents = 1024;

}  // namespace

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>(*this, "Persistent")) {
    // No builder runs for this scene, so nothing else would mark it loaded.
    _persistent->_loaded = true;
    _startQueue.reserve(ReservedComponents);
    _running.reserve(ReservedComponents);
    _updating.reserve(ReservedComponents);
    _lateUpdating.reserve(ReservedComponents);
    _destroyObjects.reserve(64);
    _destroyComponents.reserve(64);
}

SceneManager::~SceneManager() {
    DestroyAll();
    // Freed by hand so that its destructor runs while the manager's other members still exist.
    _persistent.reset();
}

// A second call, as when the destructor follows an explicit one, finds no scenes left and an empty
// persistent scene.
void SceneManager::DestroyAll() {
    // Components own tasks parked in our scheduler, so they go first. Every scene's hooks run before
    // any object is freed: an OnDestroy may read an object of another scene.
    for (std::size_t i = _scenes.size(); i-- > 0;) RunDestroyHooks(*_scenes[i]);
    RunDestroyHooks(*_persistent);
    while (!_scenes.empty()) {
        DestroyScene(*_scenes.back());
        _scenes.pop_back();
    }
    DestroyScene(*_persistent);
    // Requests still waiting are dropped without completing, so their operations stay not done.
    _pendingLoads.clear();
    _pendingUnloads.clear();
}

SceneManager& SceneManager::Main() {
    return core::Installed<SceneManager>("scene::SceneManager::Main()");
}

// The hooks capture this manager and the scheduler keeps a pointer to the loop's clock, so both
// manager and loop must outlive the use of the hooks.
rx::Lifetime SceneManager::AttachTo(core::FrameLoop& loop) {
    rx::Lifetime hooks;
    hooks.Add(loop.AddHook(core::FramePhase::Input, [this](const core::Clock&) { BeginFrame(); }));
    hooks.Add(loop.AddHook(core::FramePhase::Start, [this](const core::Clock&) { RunStart(); }));
    hooks.Add(loop.AddHook(core::FramePhase::Update, [this](const core::Clock&) { RunUpdate(); }));
    _tasks.SetClock(&loop.GetClock());
    hooks.Add(loop.AddHook(core::FramePhase::Timers, [this](const core::Clock&) { _tasks.Tick(); }));
    hooks.Add(loop.AddHook(core::FramePhase::LateUpdate, [this](const core::Clock&) { RunLateUpdate(); }));
    hooks.Add(loop.AddHook(core::FramePhase::Render, [this](const core::Clock&) { EndFrame(); }));
    return hooks;
}

void SceneManager::Register(std::string name, Scene::Builder builder) {
    // Registering a name again replaces its builder; loads already queued hold their own copy and
    // are not affected.
    _registry[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return _registry.contains(std::string(name));
}

SceneOperation SceneManager::LoadAdditive(std::string_view name) {
    auto it = _registry.find(std::string(name));
    if (it == _registry.end()) {
        core::LogError("SceneManager::LoadAdditive(): no scene registered as \"" + std::string(name) +
                       "\"; Register it before loading");
        SceneOperation operation;
        operation.SetSceneName(std::string(name));
        // The null builder marks the request as failed. BeginFrame completes it with false, so the
        // caller gets its answer on the same frame as for a real load.
        _pendingLoads.push_back({std::string(name), nullptr, operation});
        return operation;
    }
    return LoadAdditive(it->first, it->second);
}

SceneOperation SceneManager::LoadAdditive(std::string name, Scene::Builder builder) {
    SceneOperation operation;
    operation.SetSceneName(name);
    _pendingLoads.push_back({std::move(name), std::move(builder), operation});
    return operation;
}

SceneOperation SceneManager::Unload(std::string_view name) {
    for (const auto& scene : _scenes) {
        // With several loaded scenes of one name, the one created earliest is taken, and until it
        // is gone a repeated call returns the same operation.
        if (scene->Name() == name && scene->_loaded) return Unload(*scene);
    }
    core::LogWarning("SceneManager::Unload(): no loaded scene named \"" + std::string(name) + "\"");
    SceneOperation operation;
    operation.SetSceneName(std::string(name));
    _pendingUnloads.push_back({nullptr, operation});
    return operation;
}

SceneOperation SceneManager::Unload(Scene& scene) {
    for (const PendingUnload& pending : _pendingUnloads) {
        // One entry per scene: callers that ask twice share the state of a single operation.
        if (pending.scene == &scene) return pending.operation;
    }
    SceneOperation operation;
    operation.SetSceneName(scene.Name());
    if (&scene == _persistent.get()) {
        core::LogWarning("SceneManager::Unload(): the persistent scene is never unloaded");
        // A null scene stands for a refused unload, which BeginFrame completes with false.
        _pendingUnloads.push_back({nullptr, operation});
        return operation;
    }
    _pendingUnloads.push_back({&scene, operation});
    return operation;
}

// Skips the queue and the building state, so the scene can be found as soon as this returns. Names
// are not checked for duplicates; FindScene returns the earliest match.
Scene& SceneManager::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    _scenes.back()->_loaded = true;
    return *_scenes.back();
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return FindScene(name) != nullptr;
}

Scene* SceneManager::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->_loaded && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

bool SceneManager::Persist(GameObject& object) {
    if (object.Parent()) {
        core::LogWarning("SceneManager::Persist(): \"" + object.Name() +
                         "\" is not a root object; persist its root instead");
        return false;
    }
    if (&object.GetScene() == _persistent.get()) return true;
    // Must come before MoveToScene, after which GetScene() would name the persistent scene and the
    // old one would keep a stale root.
    object.GetScene().RemoveRoot(object);
    object.MoveToScene(*_persistent);
    _persistent->AddRoot(object);
    // A root persisted by a builder is no longer among the roots BeginFrame wakes afterwards, so
    // its active state is brought up to date here.
    object.PropagateActive();
    return true;
}

// Scenes are searched in creation order and the persistent scene last, so a path present in both
// resolves to the ordinary scene's object.
GameObject* SceneManager::Find(std::string_view path) const {
    for (const auto& scene : _scenes) {
        if (!scene->_loaded) continue;
        if (GameObject* found = scene->Find(path)) return found;
    }
    return _persistent->Find(path);
}

void SceneManager::AddDestroyListener(DestroyListener listener, void* context) {
    _destroyListeners.push_back({listener, context});
}

void SceneManager::RemoveDestroyListener(DestroyListener listener, void* context) {
    std::erase_if(_destroyListeners,
                  [&](const ListenerEntry& e) { return e.listener == listener && e.context == context; });
}

void SceneManager::NotifyDestroyed(GameObject& object) {
    // Walked by index because a listener may add another, which can reallocate the vector.
    for (std::size_t i = 0; i < _destroyListeners.size(); ++i)
        _destroyListeners[i].listener(object, _destroyListeners[i].context);
}

// ---- frame phases ----

void SceneManager::BeginFrame() {
    // Loads asked for from here on (by an unload's completion, a builder, a woken component) wait for
    // the next frame.
    std::vector<PendingLoad> loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    if (!_pendingUnloads.empty()) {
        // Moved out so that an Unload called from a destroy hook or a completion goes to a fresh
        // list for the next frame and doesn't disturb this loop.
        std::vector<PendingUnload> unloads = std::move(_pendingUnloads);
        _pendingUnloads.clear();
        for (PendingUnload& unload : unloads) {
            if (unload.scene) {
                // The pointer is only compared, not followed. If a hook asks again for a scene
                // destroyed later in this same pass, next frame's search finds nothing and the
                // operation still completes with true.
                auto it = std::find_if(_scenes.begin(), _scenes.end(),
                                       [&](const auto& s) { return s.get() == unload.scene; });
                if (it != _scenes.end()) {
                    std::unique_ptr<Scene> owned = std::move(*it);
                    // Taken off the list before its hooks run, so lookups by name or path no
                    // longer reach it, while the local pointer keeps it alive.
                    _scenes.erase(it);
                    DestroyScene(*owned);
                }
            }
            unload.operation.Complete(unload.scene != nullptr);
        }
    }
    // Unloads are finished by now, so unloading and loading the same name in one frame frees the
    // old scene before building the new one.
    for (PendingLoad& load : loads) {
        if (!load.builder) {
            load.operation.Complete(false);
            continue;
        }
        _scenes.push_back(std::make_unique<Scene>(*this, load.name));
        // Refers to the scene itself, not to the vector's element, so it stays valid if the
        // builder creates further scenes.
        Scene& scene = *_scenes.back();
        scene._building = true;
        load.builder(scene);
        scene._building = false;
        // Set before the roots wake, so that an Awake calling Find can reach objects of its own
        // scene.
        scene._loaded = true;
        // An index loop, since a waking component may add roots; those are reached too.
        for (std::size_t i = 0; i < scene._roots.size(); ++i) scene._roots[i]->PropagateActive();
        load.operation.Complete(true);
    }
}

void SceneManager::QueueStart(Component& component) {
    // The flag keeps a component that is disabled and enabled again before RunStart from being
    // queued twice.
    if (component._startQueued || component._started) return;
    component._startQueued = true;
    _startQueue.push_back(&component);
}

void SceneManager::RunStart() {
    // Components added by a Start are started in this same pass.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        c->_startQueued = false;
        if (c->_started || !c->_live || c->_destroyPending) continue;  // re-queued when enabled again
        // Set before Start() runs, so that QueueStart ignores the component if Start() toggles it.
        c->_started = true;
        _running.push_back(c);
        if (!c->_noUpdate) _updating.push_back(c);
        if (!c->_noLateUpdate) _lateUpdating.push_back(c);
        c->Start();
    }
    _startQueue.clear();
}

void SceneManager::RunUpdate() {
    for (std::size_t i = 0; i < _updating.size(); ++i) {
        Component* c = _updating[i];
        // A disabled component keeps its place in the list and is merely skipped, so it resumes in
        // the original start order.
        if (c->_live && !c->_destroyPending) c->Update();
    }
}

void SceneManager::RunLateUpdate() {
    for (std::size_t i = 0; i < _lateUpdating.size(); ++i) {
        Component* c = _lateUpdating[i];
        if (c->_live && !c->_destroyPending) c->LateUpdate();
    }
}

// Single components go before objects, and the choice is made afresh on each pass because any hook
// may have queued more of either.
void SceneManager::EndFrame() {
    // OnDestroy hooks may destroy more; keep going until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        if (!_destroyComponents.empty()) {
            Component* c = _destroyComponents.front();
            _destroyComponents.erase(_destroyComponents.begin());
            DestroyComponentNow(*c);
            // Has to precede the erase below, which frees the component: the scan reads its
            // _destroyed flag through the lists' raw pointers.
            RemoveDeadComponents();
            std::erase_if(c->_gameObject->_components,
                          [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
            continue;
        }
        GameObject* o = _destroyObjects.front();
        _destroyObjects.erase(_destroyObjects.begin());
        DestroyNow(*o);
    }
    RemoveDeadComponents();
}

// ---- destruction ----

void SceneManager::QueueDestroy(GameObject& object) {
    // Also covers an object marked through an ancestor. If a child is queued first and its parent
    // after it, both have entries; the child is freed first and the parent's walk no longer meets
    // it.
    if (object._destroyPending) return;
    // Mark the whole subtree now so none of it runs another hook this frame.
    struct Mark {
        static void Run(GameObject& o) {
            o._destroyPending = true;
            for (auto& c : o._components) c->_destroyPending = true;
            for (Transform* child : o._transform.Children()) Run(child->Object());
        }
    };
    Mark::Run(object);
    _destroyObjects.push_back(&object);
}

void SceneManager::QueueDestroy(Component& component) {
    if (component._destroyPending) return;
    component._destroyPending = true;
    _destroyComponents.push_back(&component);
}

void SceneManager::DestroyComponentNow(Component& component) {
    // Makes repeated visits harmless, which lets DestroyNow run the hooks again after a scene's
    // first phase.
    if (component._destroyed) return;
    component._destroyPending = true;
    if (component._live) {
        // Cleared before the call, so a nested visit during OnDisable doesn't call it again.
        component._live = false;
        component.OnDisable();
    }
    // A component that never woke gets no OnDestroy. Tasks and subscriptions are released after
    // the hook, so it can still use them.
    if (component._awoken) component.OnDestroy();
    component._destroyed = true;
    component._tasks.clear();
    component._lifetime.Dispose();
    _haveDeadComponents = true;
    // The caller frees it after RemoveDeadComponents, so no list points at freed memory.
}

void SceneManager::RunDestroyHooks(GameObject& object) {
    struct Walk {
        static void Mark(GameObject& o) {
            o._destroyPending = true;
            for (auto& c : o._components) c->_destroyPending = true;
            for (Transform* child : o._transform.Children()) Mark(child->Object());
        }
    };
    Walk::Mark(object);
    // OnDisable through the subtree, parents first.
    object.PropagateActive();
    struct Destroy {
        static void Run(SceneManager& m, GameObject& o) {
            // Parents before children, by index and with the size read each time, so components or
            // children added by a hook are visited as well.
            for (std::size_t i = 0; i < o._components.size(); ++i) m.DestroyComponentNow(*o._components[i]);
            for (std::size_t i = 0; i < o._transform.ChildCount(); ++i)
                Run(m, o._transform.Child(i).Object());
        }
    };
    Destroy::Run(*this, object);
    RemoveDeadComponents();
}

void SceneManager::RunDestroyHooks(Scene& scene) {
    scene._unloading = true;
    // FindScene and path searches skip an ordinary scene from here on, though its objects are
    // still allocated.
    scene._loaded = false;
    // Index loop, last root first: a hook may add a root (it is destroyed with the rest).
    for (std::size_t i = scene._roots.size(); i-- > 0;) {
        // A hook can also shorten the list, for instance by persisting a root, so the index is
        // checked again.
        if (i < scene._roots.size()) RunDestroyHooks(*scene._roots[i]);
    }
}

void SceneManager::DestroyNow(GameObject& object) {
    // Queued entries for objects already freed with an ancestor are dropped by the caller's marks.
    // Hooks that already ran (a scene's first phase) do not run again.
    RunDestroyHooks(object);

    // Free children before parents; drop queue entries that point into the freed subtree.
    struct Free {
        static void Run(SceneManager& m, GameObject& o) {
            // Takes the last child each time; freeing it detaches it, which is what ends the loop.
            while (o._transform.ChildCount() > 0)
                Run(m, o._transform.Child(o._transform.ChildCount() - 1).Object());
            m.NotifyDestroyed(o);
            // The object may have its own queue entry, which EndFrame would otherwise follow after
            // the memory is gone.
            std::erase(m._destroyObjects, &o);
            o._transform.DetachFromParent();
            for (Transform* child : o._transform._children) child->_parent = nullptr;
            o._transform._children.clear();
            Scene& scene = o.GetScene();
            // Ownership leaves the scene first, so the object's destructor runs when the scene no
            // longer holds it.
            std::unique_ptr<GameObject> owned = scene.Release(o);
            owned.reset();
        }
    };
    Free::Run(*this, object);
}

// Keeps the start order of what remains. It must not run while a phase is walking these lists,
// because erasing shifts entries and the index would skip one.
void SceneManager::RemoveDeadComponents() {
    if (!_haveDeadComponents) return;
    _haveDeadComponents = false;
    auto dead = [](const Component* c) { return c->_destroyed; };
    std::erase_if(_running, dead);
    std::erase_if(_updating, dead);
    std::erase_if(_lateUpdating, dead);
    std::erase_if(_startQueue, dead);
    std::erase_if(_destroyComponents, dead);
}

// When DestroyAll has already run the hooks, the first phase here only reaches components added
// since.
void SceneManager::DestroyScene(Scene& scene) {
    // Two phases: every root's OnDisable/OnDestroy, then the freeing, so a hook may still read an
    // object of another root.
    RunDestroyHooks(scene);
    while (!scene._roots.empty()) DestroyNow(*scene._roots.back());
    // Objects not reachable from a root cannot exist, but free anything left to be safe.
    while (!scene._objects.empty()) DestroyNow(*scene._objects.back());
}

}  // namespace brindle::scene
