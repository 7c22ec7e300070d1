#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/physics/world.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace brindle::core {
class FrameLoop;
}

namespace brindle::physics {

class Collider2D;
class Rigidbody2D;

// Implemented by components that want to hear about trigger contacts of the colliders on their own
// object. Called after the physics step, for both objects of a contact, on active and enabled
// components only.
class ITriggerListener {
public:
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;

protected:
    ~ITriggerListener() = default;
};

// The physics world of the running game and its link to scene objects. Each Step pushes moved
// transforms (and rescaled or resized colliders) into Box2D, steps once, writes dynamic bodies back
// into their transforms (x and y; z is left to the game) and then makes the trigger callbacks.
// Colliders are pushed only when something of theirs changed: their transforms and shape settings
// tell them, so a step costs what moved, not what exists.
//
// A collider deactivated or disabled while it touches another: the other object hears the exit on
// the next step. A collider on a static body of its own gives body and Box2D collider back once
// that exit is out, so pooled objects cost nothing per step; enabled again, it is made anew. A destroyed
// collider's exit is not passed on, since its component is gone by then; objects that come and go during play
// should be pooled (deactivated), as the game's are.
class PhysicsScene {
public:
    explicit PhysicsScene(const WorldDef& def = {});
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The game's instance, stepped in the main frame loop's physics phase with game time, so a time
    // scale of 0 holds every body. Never destroyed: components may release their bodies at exit.
    static PhysicsScene& Main();
    // Steps this scene in the loop's physics phase with the frame's game time.
    rx::Subscription AttachTo(core::FrameLoop& loop);

    World& GetWorld() { return _world; }
    void Step(float dt = World::FixedStep);

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    template <class T>
    static void Add(std::vector<T*>& list, T& item);
    template <class T>
    static void Remove(std::vector<T*>& list, T& item);
    void Dispatch(const TriggerEvent& event);
    void PushChangedColliders();

    World _world;
    std::vector<Rigidbody2D*> _rigidbodies;  // active and enabled ones
    std::vector<Collider2D*> _colliders;     // active and enabled ones
    std::vector<Collider2D*> _changed;       // listed ones with something to push
    std::vector<Collider2D*> _parked;        // disabled, still holding their own body
    std::uint64_t _steps = 0;
};

// A body for its object. Its settings are read when the body is made: at the first physics step
// after the component is first enabled, or at the first SetVelocity/SetPosition before that.
class Rigidbody2D : public scene::Component {
public:
    explicit Rigidbody2D(PhysicsScene& physics = PhysicsScene::Main()) : _physics(physics) {}

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    bool fixedRotation = false;

    glm::vec2 Position() const;
    // Moves body and object at once.
    void SetPosition(glm::vec2 position);
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    BodyId Id() const { return _body; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class PhysicsScene;

    BodyId EnsureBody();
    void PushTransform();
    void PullTransform();

    PhysicsScene& _physics;
    BodyId _body;
    glm::vec2 _syncedPosition{0.0f, 0.0f};
    float _syncedAngle = 0.0f;
    std::uint64_t _syncedChange = 0;  // the transform's change count at the last sync
    std::size_t _listIndex = 0;
};

// A collider on its object's Rigidbody2D, or on a static body of its own when the object has none.
// Made at the first physics step after it is first enabled; from then on size, offset and the
// object's position, rotation and scale are followed every step. isTrigger is read when it is made.
// One with a body of its own is made anew after each time it was disabled, under a new Id.
class Collider2D : public scene::Component {
public:
    // A shape setting: reads as its value, and an assignment tells the collider to push it.
    template <class T>
    class Setting {
    public:
        Setting(Collider2D& owner, const T& value) : _owner(owner), _value(value) {}
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;
        Setting& operator=(const T& value) {
            if (!(value == _value)) {
                _value = value;
                _owner.MarkChanged();
            }
            return *this;
        }
        operator const T&() const { return _value; }
        const T& Value() const { return _value; }

    private:
        Collider2D& _owner;
        T _value;
    };

    bool isTrigger = false;
    Setting<glm::vec2> offset{*this, {0.0f, 0.0f}};

    ColliderId Id() const { return _collider; }
    Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }

protected:
    explicit Collider2D(PhysicsScene& physics) : _physics(physics) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape for the object's scale (x, y); offsets are scaled by the caller.
    virtual ColliderDef MakeShape(glm::vec2 scale) const = 0;
    // The subclass's own shape settings (a size, a radius): while they, the offset and the transform
    // stay as they were, a step skips the collider without making its shape.
    virtual glm::vec2 ShapeSettings() const = 0;

private:
    friend class PhysicsScene;
    friend class Rigidbody2D;

    void Create();
    // Queues this collider for the next step's push, if it is listed and not queued yet.
    void MarkChanged();
    // Takes it off the collider list and the push queue.
    void Unlist();
    void Unpark();
    // Destroys the disabled collider and its own body; the next enable makes them anew.
    void Release();
    void PushTransform();
    void ApplyShape(const ColliderDef& shape);
    void RememberInputs();

    PhysicsScene& _physics;
    Rigidbody2D* _rigidbody = nullptr;
    BodyId _ownBody;
    ColliderId _collider;
    ColliderDef _applied;
    glm::vec2 _syncedPosition{0.0f, 0.0f};
    float _syncedAngle = 0.0f;
    // What the last push was made from.
    std::uint64_t _syncedChange = 0;
    glm::vec2 _syncedSettings{0.0f, 0.0f};
    glm::vec2 _syncedOffset{0.0f, 0.0f};
    std::size_t _listIndex = 0;
    std::size_t _changedIndex = 0;
    std::size_t _parkedIndex = 0;
    std::uint64_t _parkedAtStep = 0;
    scene::TransformWatch _watch;  // while listed
    bool _isListed = false;
    bool _isChanged = false;
    bool _isParked = false;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(PhysicsScene& physics = PhysicsScene::Main()) : Collider2D(physics) {}

    Setting<glm::vec2> size{*this, {1.0f, 1.0f}};  // full edge lengths, in the object's local units

protected:
    ColliderDef MakeShape(glm::vec2 scale) const override;
    glm::vec2 ShapeSettings() const override { return size.Value(); }
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(PhysicsScene& physics = PhysicsScene::Main()) : Collider2D(physics) {}

    Setting<float> radius{*this, 0.5f};  // scaled by the larger of the object's x and y scale

protected:
    ColliderDef MakeShape(glm::vec2 scale) const override;
    glm::vec2 ShapeSettings() const override { return {radius.Value(), 0.0f}; }
};

}  // namespace brindle::physics
