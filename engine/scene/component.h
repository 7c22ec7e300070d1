#pragma once

#include <vector>

#include "engine/rx/subscription.h"
#include "engine/scene/task.h"

namespace brindle::scene {

class GameObject;
class SceneManager;
class Transform;

// A piece of behaviour on a game object. Hooks, in the order they can first run:
//   Awake      when the object is first active in the hierarchy (once)
//   OnEnable   whenever the component becomes enabled on an active object
//   Start      on its first frame, before that frame's Update (once)
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable  whenever it stops being enabled and active, and before OnDestroy
//   OnDestroy  when destroyed, at the end of the frame it was destroyed in (only if it woke up)
// The lifetime and the tasks started here end right after OnDestroy.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *_gameObject; }
    Transform& GetTransform() const;
    SceneManager& Manager() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not yet destroyed.
    bool IsLive() const { return _live; }
    bool IsDestroyed() const { return _destroyPending; }

    // Subscriptions added here are released with the component.
    rx::Lifetime& Lifetime() { return _lifetime; }
    // The task runs on the scene manager's scheduler and is cancelled when the component goes away.
    void StartTask(Task task);

    // Marks the component for destruction at the end of the frame.
    void Destroy();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing, and an override may call them. The scene manager visits every frame
    // only the components whose class has its own (found when the component is added).
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;

    // Brings OnEnable/OnDisable (and a first Awake) in line with the object's state.
    void Refresh();

    GameObject* _gameObject = nullptr;
    rx::Lifetime _lifetime;
    std::vector<Task> _tasks;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _noUpdate = false;      // no Update of its own: not visited every frame
    bool _noLateUpdate = false;  // likewise LateUpdate
};

}  // namespace brindle::scene
