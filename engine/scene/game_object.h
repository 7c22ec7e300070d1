#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace brindle::scene {

class Scene;

// A named node of a scene: transform, activation, layer and components. Created by a scene
// (Scene::CreateObject) or by a parent (AddChild); destroyed through Destroy, at the end of the frame.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    SceneManager& Manager() const;

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Cascades OnEnable/OnDisable through the subtree, parents before children.
    void SetActive(bool active);

    GameObject* Parent() const;
    std::size_t ChildCount() const { return _transform.ChildCount(); }
    GameObject& Child(std::size_t index) const { return _transform.Child(index).Object(); }
    // A new child in this object's scene, at the parent's origin.
    GameObject& AddChild(std::string name);
    // Moving under an object of another scene moves this subtree into that scene.
    bool SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t SiblingIndex() const { return _transform.SiblingIndex(); }
    void SetSiblingIndex(std::size_t index) { _transform.SetSiblingIndex(index); }

    // Finds a descendant by a path of names relative to this object ("Panel/Button").
    GameObject* Find(std::string_view path);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent(): T must derive from scene::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        component._noUpdate = !HooksOf<T>::OwnUpdate;
        component._noLateUpdate = !HooksOf<T>::OwnLateUpdate;
        Attach(std::move(owned));
        return component;
    }

    // Whether T (or a class between it and Component) has its own Update / LateUpdate, so the scene
    // manager visits only those every frame. A final class cannot be looked into, and counts as
    // having both.
    template <typename T, bool Final = std::is_final_v<T>>
    struct HooksOf {
        struct Probe : T {
            static constexpr bool OwnUpdate =
                !std::is_same_v<decltype(&Probe::Update), void (Component::*)()>;
            static constexpr bool OwnLateUpdate =
                !std::is_same_v<decltype(&Probe::LateUpdate), void (Component::*)()>;
        };
        static constexpr bool OwnUpdate = Probe::OwnUpdate;
        static constexpr bool OwnLateUpdate = Probe::OwnLateUpdate;
    };
    template <typename T>
    struct HooksOf<T, true> {
        static constexpr bool OwnUpdate = true;
        static constexpr bool OwnLateUpdate = true;
    };

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    // This object first, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children()) {
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : _transform.Children())
            child->Object().GetComponentsInChildren<T>(out, includeInactive);
    }

    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    // Marks this object and its subtree for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyPending; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Template;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    bool ComputeActiveInHierarchy() const;
    // Recomputes the active state here and below, calling the components' hooks on a change.
    void PropagateActive();
    void MoveToScene(Scene& scene);

    std::string _name;
    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _building = false;  // held inactive while a template builds it
    bool _destroyPending = false;
};

}  // namespace brindle::scene
