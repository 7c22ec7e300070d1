#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace brindle::scene {

class SceneManager;

// A named set of root objects; owns every object in it, roots and descendants.
class Scene {
public:
    // Builds a scene's objects; runs at the start of the frame after the load was asked for.
    using Builder = std::function<void(Scene&)>;

    Scene(SceneManager& manager, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    SceneManager& Manager() const { return *_manager; }
    bool IsLoaded() const { return _loaded; }

    // A new root object. While the builder runs, objects wake only when it has finished, so Awake
    // may look up anything the builder made.
    GameObject& CreateObject(std::string name);
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    // "Root/Child/Grandchild"; the first path element names a root object.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;

    std::unique_ptr<GameObject> Release(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    SceneManager* _manager;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    bool _loaded = false;
    bool _building = false;
    bool _unloading = false;
};

// A builder of one object tree, instantiated afresh each time (the templates set in the scene: a
// pool's copy, a gate). The tree wakes once the builder has finished with it.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    bool Valid() const { return static_cast<bool>(_builder); }
    const std::string& Name() const { return _name; }

    GameObject& Instantiate(GameObject& parent) const;
    GameObject& Instantiate(Scene& scene) const;

    // The root's T; nullptr when the template does not put one there.
    template <typename T>
    T* Instantiate(GameObject& parent) const {
        return Instantiate(parent).GetComponent<T>();
    }

private:
    GameObject& Build(GameObject& root) const;

    std::string _name;
    Builder _builder;
};

}  // namespace brindle::scene
