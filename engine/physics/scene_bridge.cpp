/*
 * Keeps scene components and a 2D physics world in step, in both directions. On each step the
 * scene's moves go into the world, bodies first and then colliders marked as changed; the world
 * advances, body poses come back to the transforms, and trigger events reach listeners on the
 * objects. World bodies and colliders are made lazily, on the first step or on first need, and a
 * stale handle is what causes one to be made again. Both sides share change counts and last synced
 * poses, which tell the game's own moves from those physics wrote. The lists hold bare pointers,
 * so a component must leave them before it is freed.
 */
#include "engine/physics/scene_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/installed.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace brindle::physics {
namespace {

struct PlanarPose {
    glm::vec2 Position;
    float Angle;
    friend bool operator==(const PlanarPose&, const PlanarPose&) = default;
};

// The angle is that of the rotated x axis in the xy plane; z and any tilt out of the plane are
// dropped. A quarter turn about z takes (1, 0, 0) to (0, 1, 0), and atan2(1, 0) gives pi/2.
// Results lie between -pi and pi.
PlanarPose PoseOf(const scene::Transform& transform) {
    const glm::vec3 position = transform.Position();
    const glm::vec3 right = transform.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return {{position.x, position.y}, std::atan2(right.y, right.x)};
}

// Mirrored objects have a negative scale, but extents and radii must stay positive, so the sign is
// dropped here.
glm::vec2 PlanarScale(const scene::Transform& transform) {
    const glm::vec3 scale = transform.WorldScale();
    return {std::fabs(scale.x), std::fabs(scale.y)};
}

// An object shrunk to nothing (a vanishing animation) keeps a sliver of a shape rather than one
// Box2D cannot take.
constexpr float MinimumExtent = 1e-4f;

// Compares geometry alone, and exactly. Friction, density and the sensor flag are not looked at,
// so a change in those does not count as a new shape.
bool SameShape(const ColliderDef& a, const ColliderDef& b) {
    return a.HalfExtents == b.HalfExtents && a.Radius == b.Radius && a.Offset == b.Offset &&
           a.Angle == b.Angle;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PhysicsScene

PhysicsScene::PhysicsScene(const WorldDef& def) : _world(def) {
    _rigidbodies.reserve(64);
    _colliders.reserve(2048);
    _changed.reserve(2048);
    _parked.reserve(2048);
}

PhysicsScene& PhysicsScene::Main() {
    return core::Installed<PhysicsScene>("physics::PhysicsScene::Main()");
}

rx::Subscription PhysicsScene::AttachTo(core::FrameLoop& loop) {
    // The hook captures this scene by bare pointer, so it must not run once the scene is gone.
    return loop.AddHook(core::FramePhase::Physics,
                        [this](const core::Clock& clock) { Step(clock.DeltaTime()); });
}

void PhysicsScene::Step(float dt) {
    ++_steps;
    // Neither this loop nor the pull below may add to or remove from _rigidbodies, as both iterate
    // it directly. Making a body inside PushTransform is fine: EnsureBody does not touch the list.
    for (Rigidbody2D* body : _rigidbodies) body->PushTransform();
    PushChangedColliders();
    _world.Step(dt);
    // Pulled before triggers are delivered, so callbacks see transforms as they stand after this
    // step.
    for (Rigidbody2D* body : _rigidbodies) body->PullTransform();
    _world.DeliverTriggers([this](const TriggerEvent& event) { Dispatch(event); });
    // Box2D walks every body each step, enabled or not. A collider disabled before this step began
    // has had its exits delivered just now (one disabled inside a callback waits a step more).
    for (std::size_t i = 0; i < _parked.size();) {
        Collider2D* collider = _parked[i];
        if (collider->_parkedAtStep < _steps) {
            // Release swaps the last parked collider into slot i, so i stays put to look at that
            // one next. With a collider parked at step 7, the test 7 < 8 lets it go at the end of
            // step 8.
            collider->Release();
        } else {
            ++i;
        }
    }
}

void PhysicsScene::PushChangedColliders() {
    // In the order of the collider list, as when every listed collider was looked at: a push may
    // make the collider, and the order they are made in is the order of their ids and so of their
    // trigger events.
    std::sort(_changed.begin(), _changed.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->_listIndex < b->_listIndex; });
    // Sorting has left the _changedIndex values out of date, so no push may call Unlist on a
    // collider that is still flagged. The loop goes by index because a push may append to the
    // list.
    for (std::size_t i = 0; i < _changed.size(); ++i) {
        Collider2D* collider = _changed[i];
        // Cleared before the push, so a change raised during it is queued again and handled by
        // this same loop rather than lost to the clear below.
        collider->_isChanged = false;
        collider->PushTransform();
    }
    _changed.clear();
}

void PhysicsScene::Dispatch(const TriggerEvent& event) {
    // Contacts of colliders made on the world directly carry no component.
    if (event.SelfUserData == 0 || event.OtherUserData == 0) return;
    // A destroyed collider's component may already be freed; a disabled one is still there.
    if (!_world.IsAlive(event.Other)) return;
    // The user data is the component's own address, stored by Collider2D::Create.
    auto* self = reinterpret_cast<Collider2D*>(static_cast<std::uintptr_t>(event.SelfUserData));
    auto* other = reinterpret_cast<Collider2D*>(static_cast<std::uintptr_t>(event.OtherUserData));
    scene::GameObject& object = self->Object();
    // By index: a callback may add components to the object.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        scene::Component& component = object.ComponentAt(i);
        // Tested on each pass, since an earlier callback may have disabled a later component.
        if (!component.IsLive()) continue;
        auto* listener = dynamic_cast<ITriggerListener*>(&component);
        if (listener == nullptr) continue;
        if (event.Phase == TriggerPhase::Enter) {
            listener->OnTriggerEnter2D(*other);
        } else {
            listener->OnTriggerExit2D(*other);
        }
    }
}

template <class T>
void PhysicsScene::Add(std::vector<T*>& list, T& item) {
    item._listIndex = list.size();
    list.push_back(&item);
}

// Constant-time removal: the last item fills the gap and takes over its index. Removing B from A,
// B, C, D leaves A, D, C, so list order is not the order of enabling. An item that is not in the
// list is left alone, which the index and pointer test makes sure of.
template <class T>
void PhysicsScene::Remove(std::vector<T*>& list, T& item) {
    const std::size_t i = item._listIndex;
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->_listIndex = i;
    list.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Rigidbody2D

BodyId Rigidbody2D::EnsureBody() {
    World& world = _physics._world;
    if (world.IsAlive(_body)) return _body;
    // The body starts at the transform's pose, and that pose is recorded as synced below, so the
    // next push does not see a move. Type, gravity scale and fixed rotation are handed over here;
    // PushTransform does not pass on later changes to them.
    const PlanarPose pose = PoseOf(GetTransform());
    BodyDef def;
    def.Type = bodyType;
    def.Position = pose.Position;
    def.Angle = pose.Angle;
    def.GravityScale = gravityScale;
    def.FixedRotation = fixedRotation;
    // Switched on by OnEnable, which also covers a collider asking for the body first.
    def.Enabled = IsLive();
    _body = world.CreateBody(def);
    _syncedPosition = pose.Position;
    _syncedAngle = pose.Angle;
    _syncedChange = GetTransform().ChangeCount();
    return _body;
}

void Rigidbody2D::OnEnable() {
    // The first step makes the body, so settings made right after AddComponent count.
    if (_physics._world.IsAlive(_body)) {
        // Moves made while disabled are applied before the body is switched on, so it does not
        // touch anything at its old place.
        PushTransform();
        _physics._world.SetEnabled(_body, true);
    }
    PhysicsScene::Add(_physics._rigidbodies, *this);
}

void Rigidbody2D::OnDisable() {
    if (_physics._world.IsAlive(_body)) _physics._world.SetEnabled(_body, false);
    PhysicsScene::Remove(_physics._rigidbodies, *this);
}

// Clearing the handle lets a later EnsureBody start afresh. The colliders' handles are now stale,
// and marking them makes PushTransform call Create, which looks up the rigidbody again;
// MarkChanged skips the disabled ones.
void Rigidbody2D::OnDestroy() {
    if (_physics._world.IsAlive(_body)) _physics._world.DestroyBody(_body);
    _body = {};
    // The body took its colliders with it; those still listed are made anew at the next step.
    scene::GameObject& object = Object();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* collider = dynamic_cast<Collider2D*>(&object.ComponentAt(i))) collider->MarkChanged();
    }
}

glm::vec2 Rigidbody2D::Position() const {
    return _physics._world.IsAlive(_body) ? _physics._world.GetPosition(_body)
                                          : PoseOf(GetTransform()).Position;
}

// Moves body and transform together, making the body if needed, and keeps the angle and the
// object's z. The pose is then recorded as synced so that the next PushTransform does not move the
// body a second time.
void Rigidbody2D::SetPosition(glm::vec2 position) {
    World& world = _physics._world;
    const BodyId body = EnsureBody();
    world.SetTransform(body, position, world.GetAngle(body));
    scene::Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    const PlanarPose pose = PoseOf(transform);
    _syncedPosition = pose.Position;
    _syncedAngle = pose.Angle;
    _syncedChange = transform.ChangeCount();
}

glm::vec2 Rigidbody2D::Velocity() const {
    return _physics._world.IsAlive(_body) ? _physics._world.GetLinearVelocity(_body) : glm::vec2{0.0f, 0.0f};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    _physics._world.SetLinearVelocity(EnsureBody(), velocity);
}

// The game moved the object (a re-centring tween, a pool placing it): the body follows.
void Rigidbody2D::PushTransform() {
    if (!_physics._world.IsAlive(_body)) {
        EnsureBody();
        return;
    }
    const scene::Transform& transform = GetTransform();
    if (transform.ChangeCount() == _syncedChange) return;
    _syncedChange = transform.ChangeCount();
    const PlanarPose pose = PoseOf(transform);
    // The count can rise without a planar move, for example when only z changes. Skipping the call
    // then leaves the simulated body undisturbed.
    if (pose == PlanarPose{_syncedPosition, _syncedAngle}) return;
    _physics._world.SetTransform(_body, pose.Position, pose.Angle);
    _syncedPosition = pose.Position;
    _syncedAngle = pose.Angle;
}

void Rigidbody2D::PullTransform() {
    if (bodyType == BodyType::Static) return;
    World& world = _physics._world;
    // No liveness test is needed within Step: PushTransform ran for this same list just before and
    // made any body that was lacking.
    const glm::vec2 position = world.GetPosition(_body);
    scene::Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    // With fixed rotation the transform keeps whatever rotation the game gave it; otherwise the
    // whole rotation is replaced by a turn about z.
    if (!fixedRotation) {
        transform.SetRotation(glm::angleAxis(world.GetAngle(_body), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    // What the transform now reads back, so that only the game's own moves count as moves.
    const PlanarPose pose = PoseOf(transform);
    // The world's own values could fail the exact comparison in PushTransform: an angle of 7
    // radians reads back as about 0.717.
    _syncedPosition = pose.Position;
    _syncedAngle = pose.Angle;
    _syncedChange = transform.ChangeCount();
}

// ---------------------------------------------------------------------------------------------
// Colliders

void Collider2D::OnEnable() {
    // Must come first, or the next Step could release a collider that is in use again.
    Unpark();
    // The first step makes the Box2D collider, so settings made right after AddComponent count.
    const bool made = _physics._world.IsAlive(_collider);
    if (made) {
        PushTransform();
        _physics._world.SetEnabled(_collider, true);
    }
    PhysicsScene::Add(_physics._colliders, *this);
    _isListed = true;
    _watch.Start(
        GetTransform(), [](void* collider) { static_cast<Collider2D*>(collider)->MarkChanged(); }, this);
    if (!made) MarkChanged();
}

// Queues the collider for the next push, once however often it is called. Unlisted colliders are
// ignored, so OnEnable has to list the collider before marking it.
void Collider2D::MarkChanged() {
    if (!_isListed || _isChanged) return;
    _isChanged = true;
    _changedIndex = _physics._changed.size();
    _physics._changed.push_back(this);
}

// Takes the collider out of the list, the transform watch and the change queue. The queue is
// patched by the same swap with the last entry as in Remove, and works too when this collider is
// the last.
void Collider2D::Unlist() {
    if (_isListed) PhysicsScene::Remove(_physics._colliders, *this);
    _isListed = false;
    _watch.Stop();
    if (!_isChanged) return;
    _isChanged = false;
    std::vector<Collider2D*>& changed = _physics._changed;
    changed[_changedIndex] = changed.back();
    changed[_changedIndex]->_changedIndex = _changedIndex;
    changed.pop_back();
}

void Collider2D::Create() {
    World& world = _physics._world;
    // Looked up at creation and not on later pushes, so a Rigidbody2D added afterwards is picked
    // up when the collider is next made.
    _rigidbody = Object().GetComponent<Rigidbody2D>();
    BodyId body;
    if (_rigidbody != nullptr) {
        body = _rigidbody->EnsureBody();
    } else {
        const PlanarPose pose = PoseOf(GetTransform());
        BodyDef def;
        def.Type = BodyType::Static;
        def.Position = pose.Position;
        def.Angle = pose.Angle;
        _ownBody = world.CreateBody(def);
        _syncedPosition = pose.Position;
        _syncedAngle = pose.Angle;
        body = _ownBody;
    }
    const glm::vec2 scale = PlanarScale(GetTransform());
    ColliderDef def = MakeShape(scale);
    // The offset grows with the object: (1, 0) at scale (2, 1) becomes (2, 0).
    def.Offset = offset.Value() * scale;
    def.IsSensor = isTrigger;
    def.UserData = reinterpret_cast<std::uintptr_t>(this);
    _collider = world.CreateCollider(body, def);
    _applied = def;
    RememberInputs();
}

// These are the three inputs PushTransform compares to decide that nothing changed. Any new input
// to the shape has to be added both here and there.
void Collider2D::RememberInputs() {
    _syncedChange = GetTransform().ChangeCount();
    _syncedSettings = ShapeSettings();
    _syncedOffset = offset.Value();
}

void Collider2D::OnDisable() {
    World& world = _physics._world;
    if (world.IsAlive(_collider)) world.SetEnabled(_collider, false);
    Unlist();
    // Only a collider with its own static body is parked. The body outlives the disabling so that
    // trigger exits can still be delivered, and Step then releases it.
    if (world.IsAlive(_ownBody) && !_isParked) {
        _isParked = true;
        _parkedAtStep = _physics._steps;
        _parkedIndex = _physics._parked.size();
        _physics._parked.push_back(this);
    }
}

void Collider2D::Unpark() {
    if (!_isParked) return;
    _isParked = false;
    std::vector<Collider2D*>& parked = _physics._parked;
    parked[_parkedIndex] = parked.back();
    parked[_parkedIndex]->_parkedIndex = _parkedIndex;
    parked.pop_back();
}

// Frees the world objects while the component lives on. With the handles cleared, OnEnable finds
// nothing made and queues the collider to be created again.
void Collider2D::Release() {
    Unpark();
    World& world = _physics._world;
    if (world.IsAlive(_collider)) world.DestroyCollider(_collider);
    if (world.IsAlive(_ownBody)) world.DestroyBody(_ownBody);
    _collider = {};
    _ownBody = {};
}

void Collider2D::OnDestroy() {
    Unlist();
    Unpark();
    World& world = _physics._world;
    // The Rigidbody2D may have taken the collider with its body already.
    if (world.IsAlive(_collider)) world.DestroyCollider(_collider);
    if (world.IsAlive(_ownBody)) world.DestroyBody(_ownBody);
    _collider = {};
    _ownBody = {};
    _rigidbody = nullptr;
}

void Collider2D::PushTransform() {
    World& world = _physics._world;
    if (!world.IsAlive(_collider)) {
        Create();
        return;
    }
    const scene::Transform& transform = GetTransform();
    // Static tiles stay where they were placed: most colliders end here.
    if (transform.ChangeCount() == _syncedChange && ShapeSettings() == _syncedSettings &&
        offset.Value() == _syncedOffset) {
        return;
    }
    RememberInputs();
    // A collider on a Rigidbody2D has no body of its own; its movement is left to that component,
    // and just the shape is refreshed here.
    if (world.IsAlive(_ownBody)) {
        const PlanarPose pose = PoseOf(transform);
        if (!(pose == PlanarPose{_syncedPosition, _syncedAngle})) {
            world.SetTransform(_ownBody, pose.Position, pose.Angle);
            _syncedPosition = pose.Position;
            _syncedAngle = pose.Angle;
        }
    }
    const glm::vec2 scale = PlanarScale(transform);
    ColliderDef shape = MakeShape(scale);
    shape.Offset = offset.Value() * scale;
    ApplyShape(shape);
}

void Collider2D::ApplyShape(const ColliderDef& shape) {
    if (SameShape(shape, _applied)) return;
    World& world = _physics._world;
    if (shape.Shape == ShapeType::Box) {
        world.SetBox(_collider, shape.HalfExtents, shape.Offset, shape.Angle);
    } else {
        world.SetCircle(_collider, shape.Radius, shape.Offset);
    }
    // Only geometry is copied, as the other fields of _applied still describe the collider as it
    // was created.
    _applied.HalfExtents = shape.HalfExtents;
    _applied.Radius = shape.Radius;
    _applied.Offset = shape.Offset;
    _applied.Angle = shape.Angle;
}

ColliderDef BoxCollider2D::MakeShape(glm::vec2 scale) const {
    // Size is a full width, hence the half: size (2, 1) at scale (3, 1) gives half extents (3,
    // 0.5). A zero size or scale ends at MinimumExtent.
    const glm::vec2 half = glm::max(glm::abs(size.Value()) * scale * 0.5f, glm::vec2(MinimumExtent));
    return ColliderDef::Box(half);
}

// A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3) gives
// 1.5.
ColliderDef CircleCollider2D::MakeShape(glm::vec2 scale) const {
    return ColliderDef::Circle(
        std::max(std::fabs(radius.Value()) * std::max(scale.x, scale.y), MinimumExtent));
}

}  // namespace brindle::physics
