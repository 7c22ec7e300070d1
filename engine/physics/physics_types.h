#pragma once

#include <compare>
#include <cstdint>
#include <glm/vec2.hpp>

namespace brindle::physics {

// Handles are an index plus a generation, so a handle kept past DestroyBody/DestroyCollider is
// recognised as stale instead of reaching a reused slot. Generation 0 never names a live object.
struct BodyId {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsValid() const { return Generation != 0; }
    friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsValid() const { return Generation != 0; }
    std::uint64_t Key() const { return (std::uint64_t{Index} << 32) | Generation; }
    friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType Type = BodyType::Static;
    glm::vec2 Position{0.0f, 0.0f};
    float Angle = 0.0f;  // radians, counter-clockwise
    glm::vec2 LinearVelocity{0.0f, 0.0f};
    float GravityScale = 1.0f;
    bool FixedRotation = false;
    bool Bullet = false;
    bool Enabled = true;
    // Off by default: Box2D stops updating the contacts of a sleeping body, so a resting runner
    // would miss a tile placed under it.
    bool AllowSleep = false;
};

enum class ShapeType : std::uint8_t { Box, Circle };

struct ColliderDef {
    ShapeType Shape = ShapeType::Box;
    glm::vec2 HalfExtents{0.5f, 0.5f};  // box
    float Radius = 0.5f;                // circle
    glm::vec2 Offset{0.0f, 0.0f};       // in the body's frame
    float Angle = 0.0f;                 // box only, relative to the body
    bool IsSensor = false;
    bool Enabled = true;
    float Density = 1.0f;
    float Friction = 0.2f;
    float Restitution = 0.0f;
    // Opaque to the world; the scene layer maps it back to its components.
    std::uint64_t UserData = 0;

    static ColliderDef Box(glm::vec2 halfExtents, bool isSensor = false) {
        ColliderDef def;
        def.Shape = ShapeType::Box;
        def.HalfExtents = halfExtents;
        def.IsSensor = isSensor;
        return def;
    }
    static ColliderDef Circle(float radius, bool isSensor = false) {
        ColliderDef def;
        def.Shape = ShapeType::Circle;
        def.Radius = radius;
        def.IsSensor = isSensor;
        return def;
    }
};

enum class TriggerPhase : std::uint8_t { Enter, Exit };

// One side of a trigger contact: Self is the collider whose owner is told, Other the one it touched.
// A contact produces one event per side, and none for a side that is disabled or destroyed.
// Other may have been disabled or destroyed by an earlier callback of the same delivery
// (World::IsAlive tells); its user data is the value it had when the event was recorded.
struct TriggerEvent {
    TriggerPhase Phase = TriggerPhase::Enter;
    ColliderId Self;
    ColliderId Other;
    std::uint64_t SelfUserData = 0;
    std::uint64_t OtherUserData = 0;
};

}  // namespace brindle::physics
