/*
 * Turns changes of the enabled flag and the object's active state into hook calls by comparing the
 * wanted state with _live, and hands tasks and destruction to the scene manager.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace brindle::scene {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

SceneManager& Component::Manager() const {
    return _gameObject->Manager();
}

void Component::Update() {}

void Component::LateUpdate() {}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Component::StartTask(Task task) {
    if (_destroyed) return;
    // Pruning at each start keeps finished tasks from piling up in a long-lived component.
    std::erase_if(_tasks, [](const Task& t) { return t.IsDone(); });
    Manager().Tasks().Run(task);
    if (!task.IsDone()) _tasks.push_back(std::move(task));
}

void Component::Destroy() {
    if (_destroyPending) return;
    Manager().QueueDestroy(*this);
}

void Component::Refresh() {
    if (_destroyed) return;
    const bool objectActive = _gameObject->ActiveInHierarchy();
    if (objectActive && !_awoken) {
        _awoken = true;
        Awake();
        // Awake may have disabled, deactivated or destroyed us.
        if (_destroyed || !_gameObject->ActiveInHierarchy()) return;
    }
    const bool shouldBeLive = _enabled && !_destroyPending && _gameObject->ActiveInHierarchy();
    if (shouldBeLive == _live) return;
    // Stored before the hook runs: SetEnabled(false) inside OnEnable re-enters Refresh, finds
    // _live true against a wanted false, and runs OnDisable at once.
    _live = shouldBeLive;
    if (_live) {
        OnEnable();
        // Rechecks _live because OnEnable may have switched the component off again.
        if (!_started && _live) Manager().QueueStart(*this);
    } else {
        OnDisable();
    }
}

}  // namespace brindle::scene
