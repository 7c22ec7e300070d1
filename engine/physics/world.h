#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/physics/trigger_queue.h"

class b2Body;
class b2Fixture;
class b2World;
struct b2Transform;

namespace brindle::physics {

struct WorldDef {
    glm::vec2 Gravity{0.0f, 0.0f};
    // Trigger events one step may produce before the queue has to grow.
    std::size_t TriggerCapacity = 512;
};

// Owns the Box2D world and every body and collider in it.
//
// Trigger rules:
// - Only contacts in which at least one collider is a sensor are reported, as an Enter and an Exit
//   per side (TriggerEvent::Self). Box2D only pairs colliders when at least one body is dynamic.
// - Events are recorded during Step() and handed out by DeliverTriggers(), never inside the step,
//   so callbacks may create, destroy, move, enable and disable freely.
// - Disabling or destroying a collider (or its body) while it touches another: the other side gets
//   its Exit; the disabled side gets nothing more, not even events still waiting in the queue.
//   Re-enabled while still overlapping, both sides get a fresh Enter.
// - Exits caused by a collider disabled from a callback are delivered by the next DeliverTriggers().
//
// A static body is the world's own record: its colliders are fixtures of one shared Box2D body,
// placed where the body stands. Box2D walks its whole body list several times per step, so a track
// of static tiles then costs the step nothing; moving one re-places only its own fixtures.
class World {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;

    explicit World(const WorldDef& def = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    BodyId CreateBody(const BodyDef& def);
    // Destroys the body's colliders with it.
    void DestroyBody(BodyId body);
    ColliderId CreateCollider(BodyId body, const ColliderDef& def);
    void DestroyCollider(ColliderId collider);

    bool IsAlive(BodyId body) const;
    bool IsAlive(ColliderId collider) const;

    // A disabled body takes all its colliders out of the world; its colliders keep their own flags.
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;
    void SetEnabled(ColliderId collider, bool enabled);
    // The collider's own flag; it only touches others when its body is enabled as well.
    bool IsEnabled(ColliderId collider) const;

    void SetTransform(BodyId body, glm::vec2 position, float angle);
    glm::vec2 GetPosition(BodyId body) const;
    float GetAngle(BodyId body) const;
    void SetLinearVelocity(BodyId body, glm::vec2 velocity);
    glm::vec2 GetLinearVelocity(BodyId body) const;
    BodyId GetBody(ColliderId collider) const;

    // Reshapes a collider in place; contacts are kept and re-tested on the next step.
    void SetBox(ColliderId collider, glm::vec2 halfExtents, glm::vec2 offset, float angle);
    void SetCircle(ColliderId collider, float radius, glm::vec2 offset);
    void SetUserData(ColliderId collider, std::uint64_t userData);
    std::uint64_t GetUserData(ColliderId collider) const;

    void Step(float dt = FixedStep, int velocityIterations = 8, int positionIterations = 3);

    // Hands every recorded trigger event to deliver(const TriggerEvent&), sorted by collider pair.
    template <class Deliver>
    void DeliverTriggers(Deliver&& deliver);

    std::size_t PendingTriggerCount() const { return _triggers.PendingCount(); }
    std::size_t BodyCount() const { return _bodies.size() - _freeBodies.size(); }
    std::size_t ColliderCount() const { return _colliders.size() - _freeColliders.size(); }

private:
    class ContactRecorder;

    static constexpr std::uint32_t NoCollider = UINT32_MAX;

    struct BodySlot {
        // Null for a static body, whose pose is kept here.
        b2Body* Body = nullptr;
        glm::vec2 Position{0.0f, 0.0f};
        float Angle = 0.0f;
        // What a static body reports; Box2D keeps the definition's velocity and never applies it.
        glm::vec2 LinearVelocity{0.0f, 0.0f};
        std::uint32_t FirstCollider = NoCollider;
        std::uint32_t Generation = 0;
        bool Alive = false;
        bool Enabled = true;
    };

    struct ColliderSlot {
        // Null while the collider is disabled (or on a disabled static body): a disabled collider
        // has no Box2D fixture, so its contacts end at once and come back fresh when it is enabled.
        b2Fixture* Fixture = nullptr;
        ColliderDef Def;
        std::uint32_t Body = 0;
        std::uint32_t NextInBody = NoCollider;
        std::uint32_t Generation = 0;
        // Moves on every time the collider stops touching the world (disable, body disable, destroy).
        std::uint32_t Epoch = 0;
        bool Alive = false;
    };

    BodySlot* FindBody(BodyId body, const char* function);
    const BodySlot* FindBody(BodyId body, const char* function) const;
    ColliderSlot* FindCollider(ColliderId collider, const char* function);
    const ColliderSlot* FindCollider(ColliderId collider, const char* function) const;
    bool CheckUnlocked(const char* function) const;
    bool IsTouchingWorld(const ColliderSlot& slot) const;
    ColliderId IdOf(std::uint32_t colliderIndex) const;
    void RecordContact(const b2Fixture* a, const b2Fixture* b, TriggerPhase phase);
    void RecordSide(std::uint32_t self, std::uint32_t other, TriggerPhase phase);
    bool IsLiveReceiver(ColliderId self, std::uint32_t epoch) const;
    void ReleaseColliderSlot(std::uint32_t index);
    void CreateFixture(std::uint32_t index);
    void DestroyFixture(std::uint32_t index);
    // A static body's place as a Box2D transform.
    b2Transform PoseOf(const BodySlot& body) const;
    // Re-places a static collider's fixture after its body moved or its shape changed.
    void PlaceStaticFixture(std::uint32_t index);
    void Unlink(std::uint32_t index);
    static void ReportNestedDelivery();

    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactRecorder> _recorder;
    // Holds the fixtures of every static body, at the origin.
    b2Body* _statics = nullptr;
    // A static fixture moved since the last step: its new pairs are looked for before the step,
    // as Box2D does for a body moved with SetTransform.
    bool _staticsMoved = false;
    std::vector<BodySlot> _bodies;
    std::vector<std::uint32_t> _freeBodies;
    std::vector<ColliderSlot> _colliders;
    std::vector<std::uint32_t> _freeColliders;
    TriggerQueue _triggers;
};

template <class Deliver>
void World::DeliverTriggers(Deliver&& deliver) {
    const bool delivered = _triggers.DeliverAll(
        [this](ColliderId self, std::uint32_t epoch) { return IsLiveReceiver(self, epoch); }, deliver);
    if (!delivered) ReportNestedDelivery();
}

}  // namespace brindle::physics
