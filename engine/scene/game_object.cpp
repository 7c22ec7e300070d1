/*
 * Keeps the object tree, its activation and its owning scene in step. Activation is cached in
 * _activeInHierarchy and pushed downwards: PropagateActive recomputes it, refreshes the
 * components, then visits the children. A change of parent updates the scene's root list and
 * ownership before activation is recomputed.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::scene {

GameObject::GameObject(Scene& scene, std::string name)
    : _name(std::move(name)), _scene(&scene), _transform(*this) {}

GameObject::~GameObject() = default;

SceneManager& GameObject::Manager() const {
    return _scene->Manager();
}

GameObject* GameObject::Parent() const {
    Transform* p = _transform.Parent();
    return p ? &p->Object() : nullptr;
}

bool GameObject::ComputeActiveInHierarchy() const {
    // A child reads its parent's cached flag instead of walking up the tree, so the parent has to
    // be updated first. Only roots look at the scene's own building and unloading state.
    if (!_activeSelf || _building || _destroyPending) return false;
    if (const GameObject* parent = Parent()) return parent->_activeInHierarchy;
    return !_scene->_building && !_scene->_unloading;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    PropagateActive();
}

void GameObject::PropagateActive() {
    const bool active = ComputeActiveInHierarchy();
    if (active == _activeInHierarchy) return;
    // Stored before the hooks run, so that they, and any nested SetActive, see the new state.
    _activeInHierarchy = active;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->Refresh();
        // A hook flipped our state again; that nested call has already brought everything in line.
        if (_activeInHierarchy != active) return;
    }
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) _transform.Child(i).Object().PropagateActive();
}

GameObject& GameObject::AddChild(std::string name) {
    GameObject& child = _scene->CreateObject(std::move(name));
    child._transform.SetParent(&_transform, false);
    return child;
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    return _transform.SetParent(parent ? &parent->_transform : nullptr, worldPositionStays);
}

void GameObject::OnParentChanged() {
    Scene& target = Parent() ? Parent()->GetScene() : *_scene;
    if (Parent()) {
        _scene->RemoveRoot(*this);
    } else {
        _scene->AddRoot(*this);
    }
    if (&target != _scene) MoveToScene(target);
    PropagateActive();
}

void GameObject::MoveToScene(Scene& scene) {
    // Ownership moves while _scene still names the old scene. Release also drops the object from
    // the old root list.
    scene.Adopt(_scene->Release(*this));
    _scene = &scene;
    for (Transform* child : _transform.Children()) child->Object().MoveToScene(scene);
}

GameObject* GameObject::Find(std::string_view path) {
    GameObject* current = this;
    while (!path.empty() && current) {
        // For "Panel/Button" the slash is at 5, so name is "Panel" and path becomes "Button"; the
        // next pass finds no slash and empties path. Only the first live match on each level is
        // followed.
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        GameObject* next = nullptr;
        for (Transform* child : current->_transform.Children()) {
            if (child->Object()._name == name && !child->Object()._destroyPending) {
                next = &child->Object();
                break;
            }
        }
        current = next;
    }
    // An empty path never leaves this object and gives nullptr.
    return current == this ? nullptr : current;
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component._gameObject = this;
    // Stored before Refresh, so Awake can already find the component on its object.
    _components.push_back(std::move(owned));
    component.Refresh();
}

void GameObject::Destroy() {
    if (_destroyPending) return;
    Manager().QueueDestroy(*this);
}

}  // namespace brindle::scene
