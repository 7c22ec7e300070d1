#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace brindle::scene {

class GameObject;
class Transform;

// Tells its owner each time one transform's ChangeCount moves on, so that a reader with work to do
// on a change need not look at every transform it knows each frame. Either side may go first.
class TransformWatch {
public:
    using Changed = void (*)(void* context);

    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch() { Stop(); }

    // `changed` runs inside the transform's setters, so it may only take note; it must not start or
    // stop a watch. Starting again moves the watch to `transform`.
    void Start(Transform& transform, Changed changed, void* context);
    void Stop();
    bool IsWatching() const { return _transform != nullptr; }

private:
    friend class Transform;

    Transform* _transform = nullptr;
    TransformWatch* _next = nullptr;
    Changed _changed = nullptr;
    void* _context = nullptr;
};

// Rotation from Euler angles in degrees, applied about z first, then x, then y (all about fixed axes,
// so the matrix is Ry * Rx * Rz). A positive z angle turns counter-clockwise as seen from the camera,
// which stands on the -z side looking along +z.
glm::quat EulerToQuaternion(const glm::vec3& degrees);
// The inverse of EulerToQuaternion; each angle in [0, 360). At x = +-90 the z angle is reported as 0.
glm::vec3 QuaternionToEuler(const glm::quat& rotation);

// Position, rotation and scale of one game object relative to its parent. The hierarchy lives here;
// the object owns its transform and the scene owns the objects.
class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return *_gameObject; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation) { AssignLocalRotation(glm::normalize(rotation)); }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 LocalEulerAngles() const { return QuaternionToEuler(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { AssignLocalRotation(EulerToQuaternion(degrees)); }

    // Moves on whenever this transform's world pose or scale may have changed: a local value of it
    // or of an ancestor, or its parent. Setting a value it already has moves nothing. Readers keep
    // the count they last saw and skip their work while it stands still.
    std::uint64_t ChangeCount() const { return _changeCount; }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    // The product of the scales up the chain; exact only when no rotated parent scales unevenly.
    glm::vec3 WorldScale() const;
    void SetWorldScale(const glm::vec3& scale);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }
    // Moves by an offset in the object's own axes (rotation only, as a direction).
    void Translate(const glm::vec3& localOffset) {
        SetLocalPosition(_localPosition + _localRotation * localOffset);
    }

    Transform* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform& Child(std::size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    bool IsChildOf(const Transform& ancestor) const;
    // With worldPositionStays the object keeps where it is on screen; otherwise its local values are kept.
    // Returns false (and changes nothing) when the new parent is this transform or one of its children.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    // The place among the parent's children (0 without a parent), and a move to another place (clamped
    // to the last): the order children are drawn and laid out in.
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class TransformWatch;
    void DetachFromParent();
    void AssignLocalRotation(const glm::quat& rotation);
    // Moves the change count of this transform and its whole subtree on and drops their cached
    // world values.
    void MarkChanged();

    // World values are kept until the next change, computed exactly as an uncached read would.
    enum CachedValue : std::uint8_t { CachedPosition = 1, CachedRotation = 2, CachedScale = 4 };

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::uint64_t _changeCount = 0;
    TransformWatch* _watches = nullptr;
    // Main thread only: const reads fill these in.
    mutable std::uint8_t _cached = 0;
    mutable glm::vec3 _worldPosition{0.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
};

}  // namespace brindle::scene
