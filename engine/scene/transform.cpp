/*
 * Keeps a tree of local positions, rotations and scales and converts them to and from world
 * values. A setter that changes the bits of a local value ends in MarkChanged, which moves the
 * change count, drops the cached world values and calls the watches, then does the same down the
 * subtree. World reads fill the caches again on demand by walking up the parents. World setters
 * first convert the wanted value into the parent's space and then go through the local setters.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace brindle::scene {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270, while 725 gives
    // 5.
    if (d < 0.0f) d += 360.0f;
    // fmod of a value just below 0 can round to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

// Bit for bit, so that -0 replacing 0 (or one NaN another) still counts as a change and every read
// sees exactly the value that was set.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

glm::quat EulerToQuaternion(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // The clamp keeps asin from returning NaN when rounding pushes the value just past 1. As asin
    // stays within -90 to 90, an x of 100 with y and z at 0 comes back as x 80, y 180, z 180: the
    // same orientation in other angles.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.26 degrees of x = +-90 the cosine of x is nearly 0, and it scales both
    // arguments of each atan2 below, leaving mostly rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: y and z turn about the same axis, so put all of it into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void TransformWatch::Start(Transform& transform, Changed changed, void* context) {
    // A watch has a single _next link, so it must leave its old list before it joins another.
    Stop();
    _transform = &transform;
    _changed = changed;
    _context = context;
    _next = transform._watches;
    transform._watches = this;
}

void TransformWatch::Stop() {
    if (_transform == nullptr) return;
    // The link is either the list head or the _next of the watch before, so one assignment unlinks
    // at any place. The loop has no end test: it relies on a set _transform meaning that this
    // watch is in that list.
    TransformWatch** link = &_transform->_watches;
    while (*link != this) link = &(*link)->_next;
    *link = _next;
    _transform = nullptr;
    _next = nullptr;
}

Transform::~Transform() {
    // Clears each watch that remains, so that its own later Stop returns early and does not walk
    // the list of a destroyed transform.
    for (TransformWatch* watch = _watches; watch != nullptr;) {
        TransformWatch* next = watch->_next;
        watch->_transform = nullptr;
        watch->_next = nullptr;
        watch = next;
    }
}

// The count and the cache go first, so a callback that reads this transform's world values gets
// new ones. The loop reads _next after the callback returns, which is why a callback must not
// start or stop a watch.
void Transform::MarkChanged() {
    ++_changeCount;
    _cached = 0;
    for (TransformWatch* watch = _watches; watch != nullptr; watch = watch->_next)
        watch->_changed(watch->_context);
    for (Transform* child : _children) child->MarkChanged();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    if (SameBits(position, _localPosition)) return;
    _localPosition = position;
    MarkChanged();
}

// Stores the rotation as given; the callers pass it already normalized.
void Transform::AssignLocalRotation(const glm::quat& rotation) {
    if (SameBits(rotation, _localRotation)) return;
    _localRotation = rotation;
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    if (SameBits(scale, _localScale)) return;
    _localScale = scale;
    MarkChanged();
}

glm::vec3 Transform::Position() const {
    // Each world value has its own bit, so reading the position does not compute rotation or
    // scale.
    if (!(_cached & CachedPosition)) {
        _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        _cached |= CachedPosition;
    }
    return _worldPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    if (!(_cached & CachedRotation)) {
        _worldRotation = _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
        _cached |= CachedRotation;
    }
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Takes the parent's turn off the wanted one: with the parent at 90 degrees about z and 120
    // wanted, the local turn is 30.
    AssignLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation)
                                : glm::normalize(rotation));
}

glm::vec3 Transform::WorldScale() const {
    if (!(_cached & CachedScale)) {
        _worldScale = _parent ? _parent->WorldScale() * _localScale : _localScale;
        _cached |= CachedScale;
    }
    return _worldScale;
}

void Transform::SetWorldScale(const glm::vec3& scale) {
    if (!_parent) {
        SetLocalScale(scale);
        return;
    }
    const glm::vec3 p = _parent->WorldScale();
    // A zero parent scale leaves no way to reach the wanted scale; keep the local axis as it was.
    glm::vec3 local = _localScale;
    for (int i = 0; i < 3; ++i) {
        // A wanted scale of 6 under a parent scale of 2 gives a local 3.
        if (p[i] != 0.0f) local[i] = scale[i] / p[i];
    }
    SetLocalScale(local);
}

glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
           glm::scale(glm::mat4(1.0f), _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then offset, the same order as LocalMatrix. With scale 2, no rotation
    // and position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
    const glm::vec3 inParent = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The recursion undoes the outermost ancestor first, then each step here is undone in reverse
    // order.
    const glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    glm::vec3 result;
    // A zero scale flattens the axis, so the local coordinate cannot be recovered; 0 avoids a
    // division by zero.
    for (int i = 0; i < 3; ++i) result[i] = _localScale[i] != 0.0f ? unrotated[i] / _localScale[i] : 0.0f;
    return result;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = _parent; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    MarkChanged();
}

std::size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const std::size_t from = SiblingIndex();
    // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C and then B,
    // C, A. The list holds at least this transform, so size() - 1 cannot wrap.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from == to) return;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), this);
    MarkChanged();
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    if (parent == this || (parent && parent->IsChildOf(*this))) return false;
    // World values must be read before detaching, while they still come from the old parent.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = WorldScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkChanged();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        SetWorldScale(scale);
    }
    // Runs after the pose has been restored, and not at all on the early returns above.
    _gameObject->OnParentChanged();
    return true;
}

}  // namespace brindle::scene
