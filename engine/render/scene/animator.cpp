/*
 * Plays frame animations as a state machine driven by bool and trigger parameters. States are
 * added first, then parameters, then the transitions that refer to both. Each Step() takes the
 * first transition that holds, or else advances time, shows the frame due and runs the events of
 * the frames passed. Enter() is the one way into a state, for Step() and Play() alike, and it
 * raises _entries so that code running events can tell when an action has switched states.
 */
#include "engine/render/scene/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"

namespace brindle::render {
namespace {

// Keeps 5 steps of 1/60 s at 12 frames per second on frame 1 despite rounding.
constexpr double TickEpsilon = 1e-6;

}  // namespace

Animator::ParameterId Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so ids can be cached in statics.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give other ids there.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The returned index is what transitions and Play(int) take.
int Animator::AddState(State state) {
    _states.push_back(std::move(state));
    return static_cast<int>(_states.size()) - 1;
}

// Adding a known name again resets its type and value in place, so an id has one entry.
void Animator::AddBool(std::string_view name, bool initial) {
    const ParameterId id = StringToHash(name);
    if (Parameter* existing = FindParameter(id)) {
        *existing = {id, ParameterType::Bool, initial};
        return;
    }
    _parameters.push_back({id, ParameterType::Bool, initial});
}

void Animator::AddTrigger(std::string_view name) {
    const ParameterId id = StringToHash(name);
    if (Parameter* existing = FindParameter(id)) {
        *existing = {id, ParameterType::Trigger, false};
        return;
    }
    _parameters.push_back({id, ParameterType::Trigger, false});
}

// Nothing is stored unless all checks pass, so Step() can use the state indices without checking
// them. The order of adding is the priority: Step() takes the first transition that holds.
bool Animator::AddTransition(Transition transition) {
    const int count = static_cast<int>(_states.size());
    if (transition.from < AnyState || transition.from >= count || transition.to < 0 ||
        transition.to >= count) {
        core::LogError("Animator::AddTransition(): no state " +
                       std::to_string(transition.from < AnyState || transition.from >= count
                                          ? transition.from
                                          : transition.to) +
                       "; add the states first");
        return false;
    }
    for (const Condition& condition : transition.conditions) {
        const Parameter* parameter = FindParameter(condition.parameter);
        const bool wantsTrigger = condition.mode == ConditionMode::Trigger;
        // A trigger may be used only with the Trigger mode and a bool only with IfTrue or IfFalse.
        if (parameter == nullptr || (parameter->type == ParameterType::Trigger) != wantsTrigger) {
            core::LogError("Animator::AddTransition(): a condition names a parameter this animator has no " +
                           std::string(wantsTrigger ? "trigger" : "bool") + " of; add it with " +
                           (wantsTrigger ? "AddTrigger" : "AddBool") + " first");
            return false;
        }
    }
    _transitions.push_back(std::move(transition));
    return true;
}

Animator::Parameter* Animator::FindParameter(ParameterId id) {
    for (Parameter& parameter : _parameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(ParameterId id) const {
    return const_cast<Animator*>(this)->FindParameter(id);
}

bool Animator::SetBool(ParameterId id, bool value) {
    Parameter* parameter = FindParameter(id);
    if (parameter == nullptr || parameter->type != ParameterType::Bool) {
        core::LogWarning("Animator::SetBool(): no bool parameter with id " + std::to_string(id) +
                         "; add it with AddBool");
        return false;
    }
    parameter->value = value;
    return true;
}

// An unknown id or a trigger reads as false, without a log entry.
bool Animator::GetBool(ParameterId id) const {
    const Parameter* parameter = FindParameter(id);
    return parameter != nullptr && parameter->type == ParameterType::Bool && parameter->value;
}

// The trigger stays set until a transition that uses it is taken or ResetTrigger() clears it, so
// it can be set before the state that waits for it.
bool Animator::SetTrigger(ParameterId id) {
    Parameter* parameter = FindParameter(id);
    if (parameter == nullptr || parameter->type != ParameterType::Trigger) {
        core::LogWarning("Animator::SetTrigger(): no trigger parameter with id " + std::to_string(id) +
                         "; add it with AddTrigger");
        return false;
    }
    parameter->value = true;
    return true;
}

bool Animator::ResetTrigger(ParameterId id) {
    Parameter* parameter = FindParameter(id);
    if (parameter == nullptr || parameter->type != ParameterType::Trigger) return false;
    parameter->value = false;
    return true;
}

// With duplicate names the first state added wins.
int Animator::StateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The view points into the state's own name, so it must not be kept across AddState(). It is empty
// before the first state is entered.
std::string_view Animator::CurrentStateName() const {
    return _current >= 0 ? std::string_view(_states[static_cast<std::size_t>(_current)].name)
                         : std::string_view();
}

// Takes effect at once: frame 0 is shown and its events run before this returns. Playing the
// current state restarts it, and set triggers stay set.
bool Animator::Play(std::string_view stateName) {
    const int index = StateIndex(stateName);
    if (index < 0) {
        core::LogWarning("Animator::Play(): no state \"" + std::string(stateName) + "\"");
        return false;
    }
    Enter(index);
    return true;
}

bool Animator::Play(int stateIndex) {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(_states.size())) return false;
    Enter(stateIndex);
    return true;
}

bool Animator::IsStateFinished() const {
    if (_current < 0) return false;
    const State& state = _states[static_cast<std::size_t>(_current)];
    // Nothing to play counts as played, so exit-time transitions still leave an empty state.
    if (state.frames.empty() || state.frameRate <= 0.0f) return true;
    // Compares with the end of the last frame, not its start: 4 frames at 8 per second show the
    // last one from 0.375 s and finish at 0.5 s. _time is not wrapped, so a looping state counts
    // as finished from the end of its first round on.
    return _time * state.frameRate + TickEpsilon >= static_cast<double>(state.frames.size());
}

// All conditions must be met. With none and no exit time, the transition holds at once.
bool Animator::Holds(const Transition& transition) const {
    if (transition.hasExitTime && !IsStateFinished()) return false;
    for (const Condition& condition : transition.conditions) {
        const Parameter* parameter = FindParameter(condition.parameter);
        if (parameter == nullptr) return false;
        switch (condition.mode) {
            case ConditionMode::IfTrue:
            case ConditionMode::Trigger:
                if (!parameter->value) return false;
                break;
            case ConditionMode::IfFalse:
                if (parameter->value) return false;
                break;
        }
    }
    return true;
}

// Needs a state with at least one frame, as the modulo would otherwise divide by zero. With 4
// frames, tick 6 is frame 2 when looping and frame 3 when not.
int Animator::FrameAt(long tick) const {
    const State& state = _states[static_cast<std::size_t>(_current)];
    const long count = static_cast<long>(state.frames.size());
    return static_cast<int>(state.loop ? tick % count : std::min(tick, count - 1));
}

// Either renderer may be null; a frame can drive a sprite region, a float property, or both.
void Animator::ShowFrame(int frame) {
    _frame = frame;
    const State& state = _states[static_cast<std::size_t>(_current)];
    if (frame < 0 || frame >= static_cast<int>(state.frames.size())) return;
    const AnimationFrame& shown = state.frames[static_cast<std::size_t>(frame)];
    if (spriteRenderer != nullptr) spriteRenderer->SetRegion(shown.region);
    if (meshRenderer != nullptr && floatProperty.IsValid())
        meshRenderer->SetFloat(floatProperty, shown.value);
}

void Animator::RunEvents(int frame) {
    // The counter is compared rather than _current, because an action may also restart the same
    // state.
    const unsigned entries = _entries;
    const std::size_t state = static_cast<std::size_t>(_current);
    for (std::size_t i = 0; i < _states[state].events.size(); ++i) {
        // Looked up afresh on each pass, since an action may add states and so move the vector.
        const AnimationEvent& event = _states[state].events[i];
        if (event.frame != frame || !event.action) continue;
        event.action();
        // The action switched states; the rest belongs to a state no longer playing.
        if (_entries != entries) return;
    }
}

// The index must be valid; callers check it first.
void Animator::Enter(int stateIndex) {
    _current = stateIndex;
    _time = 0.0;
    _tick = 0;
    ++_entries;
    const State& state = _states[static_cast<std::size_t>(_current)];
    if (state.frames.empty()) {
        // With no frame to show, the renderers keep what they showed last.
        _frame = -1;
        return;
    }
    ShowFrame(0);
    // Runs last because an action may call Play() and enter another state; anything done after it
    // would act on that one.
    RunEvents(0);
}

void Animator::Step(float deltaSeconds) {
    if (_states.empty()) return;
    // The first Step() enters state 0 and then carries on, so transitions are tested and time
    // advances in the same call.
    if (_current < 0) Enter(0);

    // Tested before time advances, so an exit-time transition is taken in the step after the one
    // in which its state finished.
    for (const Transition& transition : _transitions) {
        // From any state, a transition on bools alone would restart its own state every step.
        const bool usesTrigger =
            std::any_of(transition.conditions.begin(), transition.conditions.end(),
                        [](const Condition& c) { return c.mode == ConditionMode::Trigger; });
        const bool applies = transition.from == AnyState ? transition.to != _current || usesTrigger
                                                         : transition.from == _current;
        if (!applies || !Holds(transition)) continue;
        // Only the triggers of the transition taken are used up; others stay set. They are cleared
        // before Enter(), because an event on the new state's first frame may set one again and
        // that must not be lost. The lookup cannot be null, as Holds() has just found each
        // parameter.
        for (const Condition& condition : transition.conditions)
            if (condition.mode == ConditionMode::Trigger) FindParameter(condition.parameter)->value = false;
        // The new state shows its first frame this step; time starts counting from the next.
        Enter(transition.to);
        return;
    }

    const State& state = _states[static_cast<std::size_t>(_current)];
    // A speed of 0 or less freezes the animation, though transitions are still tested.
    if (deltaSeconds > 0.0f && speed > 0.0f) _time += static_cast<double>(deltaSeconds) * speed;
    if (state.frames.empty() || state.frameRate <= 0.0f) return;
    const long count = static_cast<long>(state.frames.size());
    long tick = static_cast<long>(std::floor(_time * state.frameRate + TickEpsilon));
    // Held at the last frame, so its events do not repeat, while _time runs on for
    // IsStateFinished().
    if (!state.loop) tick = std::min(tick, count - 1);
    // Still on the same frame, so there is nothing to show and no event to run.
    if (tick <= _tick) return;
    // A long step plays each frame's events at most once.
    const long first = std::max(_tick + 1, tick - count + 1);
    // Stored before any event runs: an action that calls Play() sets _tick to 0, and a later write
    // would overwrite that.
    _tick = tick;
    // Only the newest frame is shown, before the events, so actions for skipped frames already see
    // the final picture.
    ShowFrame(FrameAt(tick));
    const unsigned entries = _entries;
    for (long t = first; t <= tick; ++t) {
        RunEvents(FrameAt(t));
        // The remaining ticks belong to the state that was left and would be looked up in the new
        // one.
        if (_entries != entries) return;
    }
}

}  // namespace brindle::render
