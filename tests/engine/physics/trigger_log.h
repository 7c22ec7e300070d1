/*
 * Lets a trigger test be written as a list of expected events. A test adds runners and tiles and
 * steps the world; Deliver turns the world's events into Seen values appended to one log, and Take
 * hands that log over and leaves it empty. Nothing else fills the log, so a test that calls
 * world.DeliverTriggers itself has to record its own events.
 */
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/physics/world.h"

namespace brindle::physics::test {

// One delivered event, named by user data so expectations read as "runner entered tile 7".
struct Seen {
    TriggerPhase Phase;
    std::uint64_t Self;
    std::uint64_t Other;

    friend bool operator==(const Seen&, const Seen&) = default;
    // GoogleTest picks this operator up when a match fails and prints, for example, Enter(1 <-
    // 100).
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << (s.Phase == TriggerPhase::Enter ? "Enter(" : "Exit(") << s.Self << " <- " << s.Other
                  << ")";
    }
};

inline Seen Enter(std::uint64_t self, std::uint64_t other) {
    return {TriggerPhase::Enter, self, other};
}
inline Seen Exit(std::uint64_t self, std::uint64_t other) {
    return {TriggerPhase::Exit, self, other};
}

inline constexpr std::uint64_t RunnerTag = 1;

// A world with gravity off, a runner trigger and square sensor tiles, stepped at the fixed 1/60 s.
class TriggerWorld {
public:
    explicit TriggerWorld(const WorldDef& def = {}) : world(def) {}

    ColliderId AddRunner(glm::vec2 at, float radius = 0.1f, std::uint64_t tag = RunnerTag,
                         BodyType type = BodyType::Dynamic) {
        BodyDef body;
        body.Type = type;
        body.Position = at;
        // Keeps the runner from falling even when the caller's WorldDef has gravity.
        body.GravityScale = 0.0f;
        body.FixedRotation = true;
        // Both handles name the latest runner only; a test with several must copy them after each
        // call.
        runnerBody = world.CreateBody(body);
        ColliderDef collider = ColliderDef::Circle(radius, true);
        collider.UserData = tag;
        runner = world.CreateCollider(runnerBody, collider);
        return runner;
    }

    ColliderId AddTile(glm::vec2 at, float edge, std::uint64_t tag, BodyType type = BodyType::Static) {
        BodyDef body;
        body.Type = type;
        body.Position = at;
        body.GravityScale = 0.0f;
        const BodyId id = world.CreateBody(body);
        // Box takes half extents: an edge of 1 reaches 0.5 to either side of the centre.
        ColliderDef collider = ColliderDef::Box({edge * 0.5f, edge * 0.5f}, true);
        collider.UserData = tag;
        return world.CreateCollider(id, collider);
    }

    void Deliver() {
        world.DeliverTriggers([this](const TriggerEvent& e) {
            seen.push_back({e.Phase, e.SelfUserData, e.OtherUserData});
        });
    }

    void StepAndDeliver() {
        world.Step();
        Deliver();
    }

    // Returns what was delivered since the last call.
    std::vector<Seen> Take() {
        std::vector<Seen> out;
        out.swap(seen);
        return out;
    }

    World world;
    BodyId runnerBody;
    ColliderId runner;
    std::vector<Seen> seen;
};

}  // namespace brindle::physics::test
