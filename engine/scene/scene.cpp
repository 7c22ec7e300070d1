/*
 * Owns a scene's objects in _objects and lists the parentless ones separately in _roots. Release
 * and Adopt hand ownership between scenes without adding a root entry. Templates build a tree
 * while its root is held inactive, then wake it in one go.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"

namespace brindle::scene {

Scene::Scene(SceneManager& manager, std::string name) : _manager(&manager), _name(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    _objects.push_back(std::move(owned));
    _roots.push_back(&object);
    object.PropagateActive();
    return object;
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    if (rootName.empty()) return nullptr;
    for (GameObject* root : _roots) {
        if (root->Name() != rootName || root->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return root;
        // Root names may repeat, so a failed search goes on to the next root of that name.
        // "Root/Child" matches "Root" and searches below it for "Child".
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    RemoveRoot(object);
    auto it =
        std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == &object; });
    // An object this scene doesn't own gives nullptr, which Adopt ignores.
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    if (object) _objects.push_back(std::move(object));
}

void Scene::AddRoot(GameObject& object) {
    if (std::find(_roots.begin(), _roots.end(), &object) == _roots.end()) _roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase(_roots, &object);
}

GameObject& Template::Build(GameObject& root) const {
    root._building = true;
    // Switches the root's cached state off before the builder runs. Children take their state from
    // that flag, so without this step a component could wake as soon as it was added.
    root.PropagateActive();
    if (_builder) _builder(root);
    root._building = false;
    root.PropagateActive();
    return root;
}

GameObject& Template::Instantiate(GameObject& parent) const {
    GameObject& root = parent.GetScene().CreateObject(_name);
    root._building = true;  // before it gets a parent, so nothing wakes half-built
    root.SetParent(&parent, false);
    return Build(root);
}

GameObject& Template::Instantiate(Scene& scene) const {
    GameObject& root = scene.CreateObject(_name);
    return Build(root);
}

}  // namespace brindle::scene
