/*
 * Keeps the game's bodies and colliders in slot arrays reached through index-and-generation
 * handles, and mirrors them into a Box2D world. A static body gets no Box2D body: its pose lives
 * in its slot and its fixtures sit, already in world coordinates, on one shared static body.
 * Contacts that Box2D begins or ends during a step, a destroy or a disable are recorded into the
 * trigger queue, once per live side, and handed out later. Enable epochs and generations decide at
 * delivery whether a receiver still counts. Calls that change bodies, fixtures or shapes are
 * refused while Box2D is stepping.
 */
#include "engine/physics/world.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace brindle::physics {
namespace {

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

bool IsFinite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// NaN and infinity fail isfinite, so neither gets through as a size; zero is refused too.
bool IsPositive(float f) {
    return std::isfinite(f) && f > 0.0f;
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    // Reached only by a value outside the enumerators.
    return b2_staticBody;
}

// Wraps from UINT32_MAX to 1 and never yields 0, which the create functions take to mean a slot
// that was never used.
std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation == UINT32_MAX ? 1u : generation + 1u;
}

// The user data is the collider's slot index, put there by CreateFixture. The cast is needed
// because Box2D's GetUserData is not const.
std::uint32_t IndexOf(const b2Fixture* fixture) {
    return static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Box2D's polygon skin keeps solid contacts stable; a sensor only tests overlap, so its skin is
// nearly nothing and a tile's contact area ends (to a millimetre) at the tile's edge. Not quite
// nothing: with no skin, GJK can report two nested boxes as apart (by float noise, about 4e-6) when
// the inner one's centre lies on the outer one's diagonal, and the runner would lose its tile.
constexpr float SensorSkin = 1e-3f;

// Rewrites vertices, normals and centroid from scratch, so it works on a new shape and on one
// already in a fixture. A solid box keeps the skin radius the shape already has.
void ShapeBox(b2PolygonShape& shape, glm::vec2 halfExtents, glm::vec2 offset, float angle, bool isSensor) {
    shape.SetAsBox(halfExtents.x, halfExtents.y, ToB2(offset), angle);
    if (isSensor) shape.m_radius = SensorSkin;
}

// Moves a shape from its body's frame into the frame of the shared static body (the origin), with
// the same arithmetic Box2D applies to the shape of a body of its own when it tests it.
void Place(b2PolygonShape& shape, const b2Transform& pose) {
    for (int32 i = 0; i < shape.m_count; ++i) {
        // Vertices are points and are rotated and moved; normals are directions and are only
        // rotated. With a pose at (10, 0) turned 90 degrees, vertex (1, 0) becomes (10, 1) while
        // normal (1, 0) becomes (0, 1).
        shape.m_vertices[i] = b2Mul(pose, shape.m_vertices[i]);
        shape.m_normals[i] = b2Mul(pose.q, shape.m_normals[i]);
    }
    shape.m_centroid = b2Mul(pose, shape.m_centroid);
}

// Box2D keeps the broad-phase update of a single fixture to itself (its bodies update all of theirs).
struct FixtureProxies : b2Fixture {
    static void Update(b2Fixture& fixture, b2BroadPhase& broadPhase, const b2Transform& at) {
        // Synchronize is protected, so it can be named only through the derived class. The
        // resulting pointer still has b2Fixture's type and can be called on a plain fixture
        // without casting the object. Passing the same transform twice gives the bounds at that
        // one pose, with no sweep between two.
        void (b2Fixture::*synchronize)(b2BroadPhase*, const b2Transform&, const b2Transform&) =
            &FixtureProxies::Synchronize;
        (fixture.*synchronize)(&broadPhase, at, at);
    }
};

// After a shape changed in place: new mass, new broad-phase bounds, contacts re-tested next step.
void Resynchronize(b2Body& body) {
    // Mass follows from the shapes' areas and densities, so it has to be worked out again. Setting
    // the transform the body already has moves nothing; it is done for the broad-phase update that
    // comes with it.
    body.ResetMassData();
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

// Only logs. Each caller then returns without having changed anything, with an empty handle, null
// or false where it has a result.
void Fail(const char* function, const char* what) {
    core::LogError(std::string("physics::World::") + function + "(): " + what);
}

}  // namespace

// Box2D calls these inside b2World::Step (and inside destroy/disable calls); they only record.
class World::ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(World& world) : _owner(world) {}

    // Box2D calls this for solid pairs as well; RecordContact drops those.
    void BeginContact(b2Contact* contact) override {
        _owner.RecordContact(contact->GetFixtureA(), contact->GetFixtureB(), TriggerPhase::Enter);
    }
    void EndContact(b2Contact* contact) override {
        _owner.RecordContact(contact->GetFixtureA(), contact->GetFixtureB(), TriggerPhase::Exit);
    }

private:
    World& _owner;
};

// The recorder only stores the reference it is given, so it can be made while this World is still
// under construction.
World::World(const WorldDef& def)
    : _world(std::make_unique<b2World>(ToB2(def.Gravity))),
      _recorder(std::make_unique<ContactRecorder>(*this)),
      _triggers(def.TriggerCapacity) {
    _world->SetContactListener(_recorder.get());
    // Left at Box2D's default pose, the origin with no rotation, so that local coordinates on this
    // body are world coordinates. Place, CreateFixture and PlaceStaticFixture depend on that; the
    // body must never be moved.
    b2BodyDef statics;
    statics.type = b2_staticBody;
    _statics = _world->CreateBody(&statics);
}

World::~World() {
    // With the listener gone first, nothing that happens while the world is torn down can call
    // back into the recorder.
    _world->SetContactListener(nullptr);
    _world.reset();
}

// ---------------------------------------------------------------------------------------------
// Bodies and colliders

BodyId World::CreateBody(const BodyDef& def) {
    if (!CheckUnlocked("CreateBody")) return {};
    // Checked before a slot is taken, so a refused call leaves the free list and the array as they
    // were.
    if (!IsFinite(def.Position) || !std::isfinite(def.Angle) || !IsFinite(def.LinearVelocity) ||
        !std::isfinite(def.GravityScale)) {
        Fail("CreateBody", "position, angle, velocity and gravity scale must be finite");
        return {};
    }
    std::uint32_t index;
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_bodies.size());
        _bodies.push_back({});
    }
    // Taken only after the push_back above, which may move the whole array.
    BodySlot& slot = _bodies[index];
    if (slot.Generation == 0) slot.Generation = 1;

    b2BodyDef bodyDef;
    bodyDef.type = ToB2(def.Type);
    bodyDef.position = ToB2(def.Position);
    bodyDef.angle = def.Angle;
    bodyDef.linearVelocity = ToB2(def.LinearVelocity);
    bodyDef.gravityScale = def.GravityScale;
    bodyDef.fixedRotation = def.FixedRotation;
    bodyDef.bullet = def.Bullet;
    bodyDef.enabled = def.Enabled;
    bodyDef.allowSleep = def.AllowSleep;
    bodyDef.userData.pointer = index;
    // A null Body is what marks a static body in the rest of this code: its fixtures go on the
    // shared body and its pose is read from the slot.
    slot.Body = def.Type == BodyType::Static ? nullptr : _world->CreateBody(&bodyDef);
    // For a body that Box2D simulates, these three are start values only. The getters ask Box2D,
    // and SetTransform does not update the copies.
    slot.Position = def.Position;
    slot.Angle = def.Angle;
    slot.LinearVelocity = def.LinearVelocity;
    slot.FirstCollider = NoCollider;
    slot.Alive = true;
    slot.Enabled = def.Enabled;
    return {index, slot.Generation};
}

void World::DestroyBody(BodyId body) {
    if (!CheckUnlocked("DestroyBody")) return;
    BodySlot* slot = FindBody(body, "DestroyBody");
    if (slot == nullptr) return;
    // Mark the colliders gone first: Box2D reports the broken contacts from inside DestroyBody,
    // and only the surviving sides may hear about them.
    for (std::uint32_t c = slot->FirstCollider; c != NoCollider; c = _colliders[c].NextInBody) {
        // RecordSide skips a collider that is not alive, so the dying side records no exit of its
        // own.
        _colliders[c].Alive = false;
        ++_colliders[c].Epoch;
    }
    if (slot->Body != nullptr) {
        // Frees the body's fixtures too, so the slots' Fixture pointers dangle until the release
        // loop below clears them.
        _world->DestroyBody(slot->Body);
    } else {
        for (std::uint32_t c = slot->FirstCollider; c != NoCollider; c = _colliders[c].NextInBody) {
            DestroyFixture(c);
        }
    }
    // Slots are released only after the fixtures are gone: the exits recorded meanwhile still read
    // the dying collider's generation and user data from its slot. The next index is fetched first
    // because the release resets NextInBody.
    for (std::uint32_t c = slot->FirstCollider; c != NoCollider;) {
        const std::uint32_t next = _colliders[c].NextInBody;
        ReleaseColliderSlot(c);
        c = next;
    }
    slot->Body = nullptr;
    slot->FirstCollider = NoCollider;
    slot->Alive = false;
    // From here on every handle to the old body fails IsAlive, even once the slot is in use again.
    slot->Generation = NextGeneration(slot->Generation);
    _freeBodies.push_back(body.Index);
}

ColliderId World::CreateCollider(BodyId body, const ColliderDef& def) {
    if (!CheckUnlocked("CreateCollider")) return {};
    BodySlot* bodySlot = FindBody(body, "CreateCollider");
    if (bodySlot == nullptr) return {};
    const bool boxOk = def.Shape == ShapeType::Box && IsPositive(def.HalfExtents.x) &&
                       IsPositive(def.HalfExtents.y) && std::isfinite(def.Angle);
    // A circle's Angle is not checked, since nothing here reads it for circles.
    const bool circleOk = def.Shape == ShapeType::Circle && IsPositive(def.Radius);
    if ((!boxOk && !circleOk) || !IsFinite(def.Offset)) {
        Fail("CreateCollider", "sizes must be positive and finite, the offset finite");
        return {};
    }

    std::uint32_t index;
    if (!_freeColliders.empty()) {
        index = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_colliders.size());
        _colliders.push_back({});
    }
    ColliderSlot& slot = _colliders[index];
    if (slot.Generation == 0) slot.Generation = 1;
    slot.Def = def;
    slot.Body = body.Index;
    // Put at the head of the body's list, so the newest comes first: creating colliders 4 and then
    // 7 gives 7, 4.
    slot.NextInBody = bodySlot->FirstCollider;
    bodySlot->FirstCollider = index;
    slot.Alive = true;
    // May make no fixture, when the collider or its static body is disabled. The handle is valid
    // all the same, and enabling makes the fixture later.
    CreateFixture(index);
    return {index, slot.Generation};
}

void World::DestroyCollider(ColliderId collider) {
    if (!CheckUnlocked("DestroyCollider")) return;
    ColliderSlot* slot = FindCollider(collider, "DestroyCollider");
    if (slot == nullptr) return;
    // The order matters: not alive before the fixture goes, so that only the other side records
    // the exit; unlinked while Body and NextInBody are still set; released last, because that
    // clears the link and changes the generation.
    slot->Alive = false;
    ++slot->Epoch;
    DestroyFixture(collider.Index);
    Unlink(collider.Index);
    ReleaseColliderSlot(collider.Index);
}

// Makes the fixture of an enabled collider whose body is in the world; does nothing otherwise.
void World::CreateFixture(std::uint32_t index) {
    ColliderSlot& slot = _colliders[index];
    const ColliderDef& def = slot.Def;
    const BodySlot& body = _bodies[slot.Body];
    if (!def.Enabled || slot.Fixture != nullptr) return;
    // A disabled static body has no fixtures; a disabled body of Box2D's own keeps them, unlisted.
    if (body.Body == nullptr && !body.Enabled) return;
    // Box2D copies the shape when it makes the fixture, so these locals need not outlive the call.
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixtureDef;
    if (def.Shape == ShapeType::Box) {
        ShapeBox(box, def.HalfExtents, def.Offset, def.Angle, def.IsSensor);
        if (body.Body == nullptr) Place(box, PoseOf(body));
        fixtureDef.shape = &box;
    } else {
        circle.m_radius = def.Radius;
        // On the shared static body the centre must be in world coordinates: with the body at (5,
        // 2) turned 90 degrees, offset (1, 0) becomes (5, 3). On a body of its own, the offset
        // stays local.
        circle.m_p = body.Body == nullptr ? b2Mul(PoseOf(body), ToB2(def.Offset)) : ToB2(def.Offset);
        fixtureDef.shape = &circle;
    }
    fixtureDef.isSensor = def.IsSensor;
    fixtureDef.density = def.Density;
    fixtureDef.friction = def.Friction;
    fixtureDef.restitution = def.Restitution;
    // RecordContact finds its way back from a Box2D fixture to the collider's slot through this
    // index.
    fixtureDef.userData.pointer = index;
    slot.Fixture = (body.Body != nullptr ? body.Body : _statics)->CreateFixture(&fixtureDef);
}

b2Transform World::PoseOf(const BodySlot& body) const {
    // As Box2D sets a body's transform from a position and an angle.
    return b2Transform(ToB2(body.Position), b2Rot(body.Angle));
}

void World::PlaceStaticFixture(std::uint32_t index) {
    ColliderSlot& slot = _colliders[index];
    // A disabled collider has nothing to move; CreateFixture uses the pose and settings of the
    // moment it is enabled.
    if (slot.Fixture == nullptr) return;
    const ColliderDef& def = slot.Def;
    const b2Transform pose = PoseOf(_bodies[slot.Body]);
    if (def.Shape == ShapeType::Box) {
        auto* shape = static_cast<b2PolygonShape*>(slot.Fixture->GetShape());
        // Rebuilt from the settings instead of moving the present vertices, so rounding errors do
        // not add up over many moves and the previous pose need not be known.
        ShapeBox(*shape, def.HalfExtents, def.Offset, def.Angle, def.IsSensor);
        Place(*shape, pose);
    } else {
        auto* shape = static_cast<b2CircleShape*>(slot.Fixture->GetShape());
        shape->m_radius = def.Radius;
        shape->m_p = b2Mul(pose, ToB2(def.Offset));
    }
    // The world is not locked here, and only its step reads the broad phase.
    auto& contacts = const_cast<b2ContactManager&>(_world->GetContactManager());
    FixtureProxies::Update(*slot.Fixture, contacts.m_broadPhase, _statics->GetTransform());
    // Tells the next Step to look for new pairs. Many moves between two steps share one search.
    _staticsMoved = true;
}

// Box2D ends the fixture's touching contacts from inside this call.
void World::DestroyFixture(std::uint32_t index) {
    ColliderSlot& slot = _colliders[index];
    if (slot.Fixture == nullptr) return;
    b2Fixture* fixture = slot.Fixture;
    slot.Fixture = nullptr;
    // The fixture's own body is either the shared static one or the collider's, so one path serves
    // both kinds.
    fixture->GetBody()->DestroyFixture(fixture);
}

void World::Unlink(std::uint32_t index) {
    BodySlot& body = _bodies[_colliders[index].Body];
    // Points at the link to change, be it the list head or a NextInBody, so removing the first
    // needs no special case. With 7, 4, 2 and index 4, it stops at 7's link, which then becomes 2.
    // The index must be in the list, or the walk runs past its end.
    std::uint32_t* link = &body.FirstCollider;
    while (*link != index) link = &_colliders[*link].NextInBody;
    *link = _colliders[index].NextInBody;
}

void World::ReleaseColliderSlot(std::uint32_t index) {
    ColliderSlot& slot = _colliders[index];
    // Only forgets the pointer; the fixture must be destroyed already. Epoch is deliberately
    // absent from the resets here: it carries on counting across reuse of the slot.
    slot.Fixture = nullptr;
    slot.Def = {};
    slot.NextInBody = NoCollider;
    slot.Alive = false;
    slot.Generation = NextGeneration(slot.Generation);
    _freeColliders.push_back(index);
}

bool World::IsAlive(BodyId body) const {
    // The range check comes first, so any index can be asked about. A destroyed body fails on
    // Alive, and a reused slot on the generation: handle {3, 1} fails once slot 3 holds generation
    // 2.
    return body.Index < _bodies.size() && _bodies[body.Index].Alive &&
           _bodies[body.Index].Generation == body.Generation;
}

bool World::IsAlive(ColliderId collider) const {
    return collider.Index < _colliders.size() && _colliders[collider.Index].Alive &&
           _colliders[collider.Index].Generation == collider.Generation;
}

// ---------------------------------------------------------------------------------------------
// Enabling

void World::SetEnabled(BodyId body, bool enabled) {
    if (!CheckUnlocked("SetEnabled")) return;
    BodySlot* slot = FindBody(body, "SetEnabled");
    if (slot == nullptr || slot->Enabled == enabled) return;
    // Set before the contacts break, so RecordSide sees this body's colliders as out of the world
    // and records exits for the other sides only.
    slot->Enabled = enabled;
    if (!enabled) {
        for (std::uint32_t c = slot->FirstCollider; c != NoCollider; c = _colliders[c].NextInBody) {
            // Drops events already queued for these colliders, even if the body is enabled again
            // before delivery.
            ++_colliders[c].Epoch;
        }
    }
    // Disabling reports the broken contacts from inside this call.
    if (slot->Body != nullptr) {
        slot->Body->SetEnabled(enabled);
        return;
    }
    for (std::uint32_t c = slot->FirstCollider; c != NoCollider; c = _colliders[c].NextInBody) {
        // CreateFixture skips colliders that are disabled themselves, so enabling the body does
        // not bring those back.
        if (enabled) {
            CreateFixture(c);
        } else {
            DestroyFixture(c);
        }
    }
}

bool World::IsEnabled(BodyId body) const {
    const BodySlot* slot = FindBody(body, "IsEnabled");
    // The lookup logs a stale handle as an error; IsAlive is the quiet way to ask.
    return slot != nullptr && slot->Enabled;
}

void World::SetEnabled(ColliderId collider, bool enabled) {
    if (!CheckUnlocked("SetEnabled")) return;
    ColliderSlot* slot = FindCollider(collider, "SetEnabled");
    if (slot == nullptr || slot->Def.Enabled == enabled) return;
    // Changed first, for the same reason as with a body: the collider being disabled records no
    // exit, the one it touched does.
    slot->Def.Enabled = enabled;
    if (enabled) {
        CreateFixture(collider.Index);
    } else {
        ++slot->Epoch;
        DestroyFixture(collider.Index);
    }
}

bool World::IsEnabled(ColliderId collider) const {
    const ColliderSlot* slot = FindCollider(collider, "IsEnabled");
    // The collider's own flag; it can be true while its body is disabled.
    return slot != nullptr && slot->Def.Enabled;
}

bool World::IsTouchingWorld(const ColliderSlot& slot) const {
    // Says whether the collider takes part in the simulation at all, not whether it is in contact
    // with something.
    return slot.Alive && slot.Def.Enabled && _bodies[slot.Body].Enabled;
}

// ---------------------------------------------------------------------------------------------
// Motion and shape

void World::SetTransform(BodyId body, glm::vec2 position, float angle) {
    if (!CheckUnlocked("SetTransform")) return;
    BodySlot* slot = FindBody(body, "SetTransform");
    if (slot == nullptr) return;
    if (!IsFinite(position) || !std::isfinite(angle)) {
        Fail("SetTransform", "position and angle must be finite");
        return;
    }
    if (slot->Body == nullptr) {
        slot->Position = position;
        slot->Angle = angle;
        // Every collider of the body has to be placed again, since the shared body itself stays
        // put.
        for (std::uint32_t c = slot->FirstCollider; c != NoCollider; c = _colliders[c].NextInBody) {
            PlaceStaticFixture(c);
        }
        return;
    }
    slot->Body->SetTransform(ToB2(position), angle);
    // A sleeping body does not update its contacts.
    slot->Body->SetAwake(true);
}

glm::vec2 World::GetPosition(BodyId body) const {
    const BodySlot* slot = FindBody(body, "GetPosition");
    if (slot == nullptr) return {0.0f, 0.0f};
    return slot->Body != nullptr ? ToGlm(slot->Body->GetPosition()) : slot->Position;
}

float World::GetAngle(BodyId body) const {
    const BodySlot* slot = FindBody(body, "GetAngle");
    if (slot == nullptr) return 0.0f;
    return slot->Body != nullptr ? slot->Body->GetAngle() : slot->Angle;
}

void World::SetLinearVelocity(BodyId body, glm::vec2 velocity) {
    BodySlot* slot = FindBody(body, "SetLinearVelocity");
    if (slot == nullptr) return;
    if (!IsFinite(velocity)) {
        Fail("SetLinearVelocity", "velocity must be finite");
        return;
    }
    // Does nothing for a static body, which has no Box2D body to move.
    if (slot->Body != nullptr) slot->Body->SetLinearVelocity(ToB2(velocity));
}

glm::vec2 World::GetLinearVelocity(BodyId body) const {
    const BodySlot* slot = FindBody(body, "GetLinearVelocity");
    if (slot == nullptr) return {0.0f, 0.0f};
    return slot->Body != nullptr ? ToGlm(slot->Body->GetLinearVelocity()) : slot->LinearVelocity;
}

BodyId World::GetBody(ColliderId collider) const {
    const ColliderSlot* slot = FindCollider(collider, "GetBody");
    if (slot == nullptr) return {};
    // The body's current generation is the right one, because DestroyBody releases all its
    // colliders: a live collider implies a live body.
    return {slot->Body, _bodies[slot->Body].Generation};
}

void World::SetBox(ColliderId collider, glm::vec2 halfExtents, glm::vec2 offset, float angle) {
    if (!CheckUnlocked("SetBox")) return;
    ColliderSlot* slot = FindCollider(collider, "SetBox");
    if (slot == nullptr) return;
    if (slot->Def.Shape != ShapeType::Box) {
        Fail("SetBox", "the collider is not a box");
        return;
    }
    if (!IsPositive(halfExtents.x) || !IsPositive(halfExtents.y) || !IsFinite(offset) ||
        !std::isfinite(angle)) {
        Fail("SetBox", "half extents must be positive and finite, offset and angle finite");
        return;
    }
    // Stored even when there is no fixture, so that a disabled collider comes back with the new
    // size. PlaceStaticFixture reads these values too, so they must be set before it runs.
    slot->Def.HalfExtents = halfExtents;
    slot->Def.Offset = offset;
    slot->Def.Angle = angle;
    if (slot->Fixture == nullptr) return;
    if (_bodies[slot->Body].Body == nullptr) {
        PlaceStaticFixture(collider.Index);
        return;
    }
    auto* shape = static_cast<b2PolygonShape*>(slot->Fixture->GetShape());
    // Changing the shape in place keeps the fixture and its contacts, so a resize that still
    // overlaps causes no exit and enter.
    ShapeBox(*shape, halfExtents, offset, angle, slot->Def.IsSensor);
    Resynchronize(*slot->Fixture->GetBody());
}

void World::SetCircle(ColliderId collider, float radius, glm::vec2 offset) {
    if (!CheckUnlocked("SetCircle")) return;
    ColliderSlot* slot = FindCollider(collider, "SetCircle");
    if (slot == nullptr) return;
    if (slot->Def.Shape != ShapeType::Circle) {
        Fail("SetCircle", "the collider is not a circle");
        return;
    }
    if (!IsPositive(radius) || !IsFinite(offset)) {
        Fail("SetCircle", "radius must be positive and finite, the offset finite");
        return;
    }
    // As in SetBox, stored first for a later CreateFixture and for PlaceStaticFixture.
    slot->Def.Radius = radius;
    slot->Def.Offset = offset;
    if (slot->Fixture == nullptr) return;
    if (_bodies[slot->Body].Body == nullptr) {
        PlaceStaticFixture(collider.Index);
        return;
    }
    auto* shape = static_cast<b2CircleShape*>(slot->Fixture->GetShape());
    shape->m_radius = radius;
    shape->m_p = ToB2(offset);
    Resynchronize(*slot->Fixture->GetBody());
}

void World::SetUserData(ColliderId collider, std::uint64_t userData) {
    ColliderSlot* slot = FindCollider(collider, "SetUserData");
    // Events copy the user data when they are recorded, so those already queued keep the old
    // value.
    if (slot != nullptr) slot->Def.UserData = userData;
}

std::uint64_t World::GetUserData(ColliderId collider) const {
    const ColliderSlot* slot = FindCollider(collider, "GetUserData");
    // A stale handle also gives 0, so 0 alone does not tell the two cases apart.
    return slot != nullptr ? slot->Def.UserData : 0;
}

// ---------------------------------------------------------------------------------------------
// Stepping and triggers

void World::Step(float dt, int velocityIterations, int positionIterations) {
    if (_triggers.IsDelivering()) {
        Fail("Step", "called from a trigger callback; step after DeliverTriggers() returns");
        return;
    }
    if (!CheckUnlocked("Step")) return;
    // Zero is accepted, which lets a paused game keep calling.
    if (!std::isfinite(dt) || dt < 0.0f) {
        Fail("Step", "the time step must be finite and not negative");
        return;
    }
    if (_staticsMoved) {
        // PlaceStaticFixture updates the broad phase behind Box2D's back, so the step would not
        // search for pairs before testing contacts. Without this, a static collider moved onto a
        // body would be noticed a step late.
        const_cast<b2ContactManager&>(_world->GetContactManager()).FindNewContacts();
        _staticsMoved = false;
    }
    _world->Step(dt, velocityIterations, positionIterations);
}

void World::RecordContact(const b2Fixture* a, const b2Fixture* b, TriggerPhase phase) {
    // One sensor is enough to make a trigger contact; two solid colliders produce no event.
    if (!a->IsSensor() && !b->IsSensor()) return;
    std::uint32_t lo = IndexOf(a);
    std::uint32_t hi = IndexOf(b);
    // Box2D's order of A and B is arbitrary. Recording the lower key first makes it the first of
    // the two to hear, since the queue sorts by pair and then by recording order.
    if (IdOf(hi).Key() < IdOf(lo).Key()) std::swap(lo, hi);
    RecordSide(lo, hi, phase);
    RecordSide(hi, lo, phase);
}

void World::RecordSide(std::uint32_t self, std::uint32_t other, TriggerPhase phase) {
    const ColliderSlot& selfSlot = _colliders[self];
    // Only the receiver has to be live. The other may be on its way out; its slot still holds its
    // id and user data at this point.
    if (!IsTouchingWorld(selfSlot)) return;
    TriggerEvent event;
    event.Phase = phase;
    event.Self = IdOf(self);
    event.Other = IdOf(other);
    event.SelfUserData = selfSlot.Def.UserData;
    event.OtherUserData = _colliders[other].Def.UserData;
    _triggers.Record(event, selfSlot.Epoch);
}

bool World::IsLiveReceiver(ColliderId self, std::uint32_t epoch) const {
    if (!IsAlive(self)) return false;
    const ColliderSlot& slot = _colliders[self.Index];
    // The epoch catches a receiver that was disabled and enabled again in between: an event
    // recorded at epoch 4 is dropped once the slot is at 5, though the collider is live.
    return slot.Epoch == epoch && IsTouchingWorld(slot);
}

ColliderId World::IdOf(std::uint32_t colliderIndex) const {
    // Uses the slot's present generation, so it gives the right handle only until the slot is
    // released.
    return {colliderIndex, _colliders[colliderIndex].Generation};
}

void World::ReportNestedDelivery() {
    Fail("DeliverTriggers", "called from a trigger callback; the outer delivery hands out the rest");
}

// ---------------------------------------------------------------------------------------------
// Lookups

World::BodySlot* World::FindBody(BodyId body, const char* function) {
    // Forwards to the const version, so check and message exist once. Casting const away is
    // allowed because this object is not const.
    return const_cast<BodySlot*>(std::as_const(*this).FindBody(body, function));
}

const World::BodySlot* World::FindBody(BodyId body, const char* function) const {
    if (!IsAlive(body)) {
        Fail(function, "stale or unknown body handle");
        return nullptr;
    }
    // Points into the array: valid only until CreateBody next adds a slot.
    return &_bodies[body.Index];
}

World::ColliderSlot* World::FindCollider(ColliderId collider, const char* function) {
    return const_cast<ColliderSlot*>(std::as_const(*this).FindCollider(collider, function));
}

const World::ColliderSlot* World::FindCollider(ColliderId collider, const char* function) const {
    if (!IsAlive(collider)) {
        Fail(function, "stale or unknown collider handle");
        return nullptr;
    }
    return &_colliders[collider.Index];
}

bool World::CheckUnlocked(const char* function) const {
    // Box2D is locked for the length of its step, contact callbacks included. Changing bodies or
    // fixtures then would break the lists it is walking.
    if (!_world->IsLocked()) return true;
    Fail(function, "called during the physics step; do it after Step() returns");
    return false;
}

}  // namespace brindle::physics

// ---------------------------------------------------------------------------------------------
// Box2D's step timers
//
// Box2D times every phase of every step for a profile this game never reads: 17 gettimeofday
// calls a step, which the library has no switch to leave out. These definitions stand in for the
// library's own (its calls go through the dynamic linker, and an executable's definitions come
// first), so a step reads no clock.

b2Timer::b2Timer() = default;

// Whatever start time the timer has room for stays unset, which does not matter because
// GetMilliseconds never reads it.
void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    // Every duration in Box2D's step profile therefore comes out as 0.
    return 0.0f;
}
