#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/scene/render_component.h"

namespace brindle::render {

class MeshRenderer;
class SpriteRenderer;

// A small animation state machine. Each state is a flip-book of frames played at a frame rate,
// looping or holding its last frame; transitions move between states on bool and trigger
// parameters. The current frame goes to the targets set in the scene: a sprite renderer's region
// and/or a float property of a mesh renderer. The render system steps every enabled animator just
// before it draws, on game time (or real time for useUnscaledTime).
class Animator : public RenderComponent {
public:
    using ParameterId = std::uint32_t;
    static constexpr int AnyState = -1;

    // Hash names once at set-up and keep the id ("Animator_jumping" = StringToHash("Jumping")).
    static ParameterId StringToHash(std::string_view name);

    struct AnimationFrame {
        glm::vec4 region{0.0f, 0.0f, 1.0f, 1.0f};  // to spriteRenderer
        float value = 0.0f;                        // to meshRenderer's floatProperty
    };
    // An action placed on a frame (the moment a puff of smoke covers the runner); runs each time
    // playback reaches that frame, including on entering the state for frame 0. It may set parameters
    // or Play another state, but must not add states.
    struct AnimationEvent {
        int frame = 0;
        std::function<void()> action;
    };
    struct State {
        std::string name;
        std::vector<AnimationFrame> frames;
        float frameRate = 12.0f;
        bool loop = true;
        std::vector<AnimationEvent> events;
    };
    enum class ConditionMode : std::uint8_t { IfTrue, IfFalse, Trigger };
    struct Condition {
        ParameterId parameter = 0;
        ConditionMode mode = ConditionMode::IfTrue;
    };
    struct Transition {
        int from = AnyState;
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        // Waits until the state has played once through (a non-looping one has reached its end).
        bool hasExitTime = false;
    };

    Animator() : RenderComponent(Kind::Animator) {}

    // Set in the scene.
    SpriteRenderer* spriteRenderer = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    PropertyId floatProperty;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    // Set-up. The first state added is the default state. Indices are returned for transitions.
    int AddState(State state);
    void AddBool(std::string_view name, bool initial = false);
    void AddTrigger(std::string_view name);
    // False (logged) when a state index or a parameter is unknown.
    bool AddTransition(Transition transition);

    // False (logged) for a parameter this animator does not have, or one of another type.
    bool SetBool(ParameterId id, bool value);
    bool SetBool(std::string_view name, bool value) { return SetBool(StringToHash(name), value); }
    bool GetBool(ParameterId id) const;
    bool SetTrigger(ParameterId id);
    bool SetTrigger(std::string_view name) { return SetTrigger(StringToHash(name)); }
    bool ResetTrigger(ParameterId id);

    // Starts the state from its first frame now, whatever the transitions say.
    bool Play(std::string_view stateName);
    bool Play(int stateIndex);

    int StateIndex(std::string_view stateName) const;
    int CurrentState() const { return _current; }
    std::string_view CurrentStateName() const;
    // Index into the current state's frames; -1 without states.
    int CurrentFrame() const { return _frame; }
    float StateTime() const { return static_cast<float>(_time); }
    // The current state has played once through.
    bool IsStateFinished() const;

    // One step: take the first transition that holds (at most one), then advance playback.
    void Step(float deltaSeconds);

private:
    enum class ParameterType : std::uint8_t { Bool, Trigger };
    struct Parameter {
        ParameterId id = 0;
        ParameterType type = ParameterType::Bool;
        bool value = false;
    };

    Parameter* FindParameter(ParameterId id);
    const Parameter* FindParameter(ParameterId id) const;
    bool Holds(const Transition& transition) const;
    void Enter(int stateIndex);
    void ShowFrame(int frame);
    void RunEvents(int frame);
    int FrameAt(long tick) const;

    std::vector<State> _states;
    std::vector<Parameter> _parameters;
    std::vector<Transition> _transitions;
    int _current = -1;
    int _frame = -1;
    long _tick = 0;  // frames played since entering the state, unwrapped
    double _time = 0.0;
    unsigned _entries = 0;  // tells an event loop that an action switched states
};

}  // namespace brindle::render
