/*
 * Plays timed changes of floats, vectors, transforms and nested sequences from a pool of slots
 * that handles name by index and generation. Creation stamps a slot with the clock's time and puts
 * it in a sorted list of running top-level slots. A tick turns elapsed time into a loop and a
 * position, reads the starting value on first play, then writes the eased result or passes the
 * position down to a sequence's entries. User functions run in the middle of this and may create
 * or kill tweens, so the code rechecks the generation after such calls and reuses ended slots only
 * from the next tick.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/installed.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace brindle::tween {
namespace {

// Clock times are doubles summed from float deltas; 30 steps of 1/60 s must reach 0.5 s.
constexpr double TimeEpsilon = 1e-6;
// Bit i stands for component i of a vec3, which is how Apply tests the mask.
constexpr std::uint8_t AxisX = 0b001;
constexpr std::uint8_t AxisY = 0b010;
constexpr std::uint8_t AxisZ = 0b100;
constexpr std::uint8_t AllAxes = 0b111;

// Used for both the start stamp and the elapsed time when no clock is set. Start stamps come from
// the clock in place at creation, so set the clock before creating tweens.
const core::Clock& StillClock() {
    static const core::Clock clock;
    return clock;
}

// splitmix64: a well-mixed value per (seed, index, channel), so a shake needs no stored state.
double Random01(std::uint32_t seed, int index, int channel) {
    // Seed, index and channel occupy separate bits as long as the channel stays below 256 and the
    // index below 2^24; overlapping inputs would give equal values.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(index) << 8) ^
                      static_cast<std::uint64_t>(channel);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so the result lies in [0, 1) and does not reach 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// The scene manager is kept as a raw pointer and used again in the destructor, so when given it
// must outlive this object.
TweenManager::TweenManager(scene::SceneManager* scenes) : _scenes(scenes) {
    Reserve(64);
    if (_scenes) _scenes->AddDestroyListener(&TweenManager::OnObjectDestroyed, this);
}

// Removes the same function and pointer pair that the constructor added; a listener left behind
// would be called with a dangling pointer.
TweenManager::~TweenManager() {
    if (_scenes) _scenes->RemoveDestroyListener(&TweenManager::OnObjectDestroyed, this);
}

TweenManager& TweenManager::Main() {
    return core::Installed<TweenManager>("tween::TweenManager::Main()");
}

// Keeps the address of the loop's clock, and the hook captures this, so the loop must outlive the
// use of its clock and the manager must outlive the hook.
rx::Subscription TweenManager::AttachTo(core::FrameLoop& loop) {
    _clock = &loop.GetClock();
    // The hook ignores the clock it is handed: Tick reads _clock, so a later SetClock changes the
    // time source while this loop still drives the ticks.
    return loop.AddHook(core::FramePhase::Timers, [this](const core::Clock&) { Tick(); });
}

namespace {
constexpr std::size_t SequenceEntriesReserved = 8;
}  // namespace

// Reserves only the index lists; the deque has no reserve and grows as Create needs it.
void TweenManager::Reserve(std::size_t slots) {
    _free.reserve(slots);
    _pendingFree.reserve(slots);
    _running.reserve(slots);
}

// Keeps the list sorted, which the binary searches in StopRunning, Tick and KillAll depend on. The
// index must not be in the list already.
void TweenManager::StartRunning(int index) {
    _running.insert(std::lower_bound(_running.begin(), _running.end(), index), index);
}

void TweenManager::StopRunning(int index) {
    const auto at = std::lower_bound(_running.begin(), _running.end(), index);
    if (at != _running.end() && *at == index) _running.erase(at);
}

// ---- slots ----

bool TweenManager::Alive(int index, std::uint32_t generation) const {
    const Slot& s = _slots[static_cast<std::size_t>(index)];
    return s.used && s.generation == generation;
}

// Turns a handle into its slot, or null if it belongs to another manager, is out of range, or
// names a tween that has ended. Free raises the generation, so an old handle does not match the
// slot's next user.
TweenManager::Slot* TweenManager::Resolve(const Tween& handle) {
    if (handle.Manager() != this || handle._index < 0 ||
        static_cast<std::size_t>(handle._index) >= _slots.size()) {
        return nullptr;
    }
    Slot& s = _slots[static_cast<std::size_t>(handle._index)];
    return s.used && s.generation == handle._generation ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& handle) const {
    return const_cast<TweenManager*>(this)->Resolve(handle);
}

Tween TweenManager::Create(Kind kind, float duration) {
    int index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<int>(_slots.size());
        // Room for a short sequence's entries, kept through every reuse of the slot, so making a
        // sequence in steady play allocates nothing.
        _slots.emplace_back().entries.reserve(SequenceEntriesReserved);
        // The running list can't hold more than one index per slot, so with this capacity
        // StartRunning does not allocate.
        _running.reserve(_slots.size());
    }
    Slot& s = _slots[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s.generation;
    // The vector is taken out before the slot is reset and handed back after, so its capacity
    // survives. The generation is carried over as well: falling back to 0 would let old handles
    // match again.
    std::vector<Entry> entries = std::move(s.entries);
    entries.clear();
    s = Slot{};
    s.entries = std::move(entries);
    s.generation = generation;
    s.used = true;
    s.kind = kind;
    s.duration = std::max(0.0, static_cast<double>(duration));
    s.ease = kind == Kind::ShakePosition || kind == Kind::ShakeRotation ? Ease::Linear : _defaultEase;
    const core::Clock& clock = _clock ? *_clock : StillClock();
    // Both domains are stamped, since Now picks the stamp by the slot's domain and that can then
    // be chosen after creation.
    s.startGame = clock.Now(core::TimeDomain::Game);
    s.startReal = clock.Now(core::TimeDomain::Real);
    ++_activeCount;
    StartRunning(index);
    return Tween(this, _alive, index, generation);
}

// Ends a slot and, for a sequence, everything inside it. Raising the generation makes all handles
// to it stale at once, while the functions stay in place until Tick clears them.
void TweenManager::Free(int index) {
    Slot& s = _slots[static_cast<std::size_t>(index)];
    if (!s.used) return;
    s.used = false;
    ++s.generation;
    // A child left the running list and the count when AddToSequence took it, so only top-level
    // slots are taken off here; otherwise the count would drop twice.
    if (s.parent < 0) {
        --_activeCount;
        StopRunning(index);
    }
    for (std::size_t e = 0; e < s.entries.size(); ++e) {
        if (s.entries[e].slot >= 0) Free(s.entries[e].slot);
    }
    // Its functions may be running right now (a callback that killed its own tween); they are
    // released, and the slot reused, on the next tick.
    _pendingFree.push_back(index);
}

double TweenManager::Now(const Slot& slot) const {
    const core::Clock& clock = _clock ? *_clock : StillClock();
    return clock.Now(slot.domain) - (slot.domain == core::TimeDomain::Real ? slot.startReal : slot.startGame);
}

double TweenManager::LoopSpan(const Slot& slot) const {
    if (slot.kind != Kind::Sequence) return slot.duration;
    double span = slot.sequenceDuration;
    for (const Entry& e : slot.entries) {
        if (e.slot >= 0) span = std::max(span, e.start + TotalSpan(_slots[static_cast<std::size_t>(e.slot)]));
    }
    return span;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween counts as one loop.
double TweenManager::TotalSpan(const Slot& slot) const {
    const int loops = slot.loops < 0 ? 1 : std::max(1, slot.loops);
    return slot.delay + LoopSpan(slot) * loops;
}

// ---- playback ----

void TweenManager::Tick() {
    // Slots freed since the last tick are emptied before anything plays, when none of their
    // functions is being run by this tick. Clearing the entries keeps their capacity for Create.
    for (int index : _pendingFree) {
        Slot& s = _slots[static_cast<std::size_t>(index)];
        s.getFloat = nullptr;
        s.setFloat = nullptr;
        s.getVector = nullptr;
        s.setVector = nullptr;
        s.onComplete = nullptr;
        s.entries.clear();
        _free.push_back(index);
    }
    _pendingFree.clear();
    // In slot order, as a scan of every slot would go: a tween a callback starts on a later slot
    // still plays this tick, and one it ends is not visited.
    for (int after = -1;;) {
        // Searched afresh each round because callbacks may insert into or erase from the list,
        // which invalidates iterators. With {2, 5, 9} running and 5 playing, a tween started on
        // slot 7 comes next; one started on slot 3 waits for the next tick.
        const auto next = std::upper_bound(_running.begin(), _running.end(), after);
        if (next == _running.end()) break;
        const int index = *next;
        after = index;
        const Slot& s = _slots[static_cast<std::size_t>(index)];
        const std::uint32_t generation = s.generation;
        // Evaluate also returns true when a callback killed the tween, so the generation is
        // checked before freeing.
        if (Evaluate(index, Now(s)) && Alive(index, generation)) Free(index);
    }
}

// Splits the time into a loop index and a position in that loop. With delay 0.5, duration 2, 3
// loops and time 5.0, local is 4.5, so loop 2 at position 0.5; from local 6 it is done and held at
// position 2 of loop 2.
bool TweenManager::Evaluate(int index, double time) {
    Slot* s = &_slots[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s->generation;
    const double local = time - s->delay;
    // Nothing is captured during the delay, so the starting value is the one found when the motion
    // begins.
    if (local < 0.0) return false;
    const double span = LoopSpan(*s);
    // Inside a sequence a negative loop count plays as one loop, because the parent needs a finite
    // length.
    const bool infinite = s->loops < 0 && s->parent < 0;
    const int loops = std::max(1, s->loops);
    bool done = false;
    int loopIndex = 0;
    double position = 0.0;
    // Zero length ends at once, even if endless, and avoids dividing by zero below. GotoPosition
    // then uses fraction 1, so the end value is still written.
    if (span <= 0.0) {
        done = true;
    } else if (!infinite && local >= span * loops - TimeEpsilon) {
        done = true;
        loopIndex = loops - 1;
        // Set to the full span rather than a remainder, which would wrap to 0 and leave the start
        // value.
        position = span;
    } else {
        loopIndex = static_cast<int>(std::floor(local / span));
        position = std::clamp(local - loopIndex * span, 0.0, span);
    }
    if (!s->started) {
        s->started = true;
        s->loopIndex = 0;
        Capture(*s);
    }
    // Ends of loops passed since the last frame; a huge jump only plays the last one out.
    if (loopIndex > s->loopIndex + 1) s->loopIndex = loopIndex - 1;
    // Plays each loop that was passed to its end, so final values are written and callbacks near
    // the end of a sequence fire. After the shortening above this runs at most once: stored loop 0
    // and current loop 5 become stored 4, and only loop 4 is played out.
    while (s->loopIndex < loopIndex) {
        const bool wasBackward = s->loopType == LoopType::Yoyo && s->loopIndex % 2 == 1;
        GotoPosition(index, wasBackward ? 0.0 : span);
        if (!Alive(index, generation)) return true;
        ++s->loopIndex;
        // Under Restart the contents return to their beginning. A Yoyo sequence keeps its playhead
        // at the end, and the next, smaller position makes SequenceGoto run backwards.
        if (s->kind == Kind::Sequence && s->loopType == LoopType::Restart) RewindSequence(index);
    }
    // Odd Yoyo loops are mirrored: span 2 at position 0.5 plays 1.5. A Yoyo with two loops
    // therefore ends on its starting value.
    const bool backward = s->loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    GotoPosition(index, backward ? span - position : position);
    if (!Alive(index, generation)) return true;
    if (done && !s->completeFired) {
        // Set before the call so that re-entry can't fire it twice. Running a sequence backwards
        // or rewinding it clears the flag, so a child's callback can fire again in a later loop.
        s->completeFired = true;
        if (s->onComplete) s->onComplete();
    }
    return done;
}

void TweenManager::GotoPosition(int index, double position) {
    Slot& s = _slots[static_cast<std::size_t>(index)];
    if (s.kind == Kind::Sequence) {
        SequenceGoto(index, position);
        return;
    }
    // A zero duration maps to the end value instead of dividing by zero.
    const double fraction = s.duration > 0.0 ? position / s.duration : 1.0;
    Apply(s, fraction);
}

// Moves a sequence's playhead from sequenceTime to position; comparing the two gives the
// direction. Callbacks fire only when moving forward, and child tweens play both ways.
void TweenManager::SequenceGoto(int index, double position) {
    Slot* s = &_slots[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s->generation;
    const double previous = s->sequenceTime;
    if (position >= previous) {
        for (std::size_t e = 0; e < s->entries.size(); ++e) {
            Entry& entry = s->entries[e];
            // Entries are sorted by start, so the rest lie in the future too.
            if (entry.start > position) break;
            if (entry.finished) continue;
            if (entry.slot < 0) {
                // Fires only callbacks in the stretch after the old playhead, up to and including
                // position. The playhead starts at -1, so a callback at 0 fires on the first pass.
                if (entry.start <= previous) continue;
                entry.finished = true;
                // Moved out while it runs: it may add to this sequence and so move the entries.
                std::function<void()> callback = std::move(entry.callback);
                if (callback) callback();
                if (!Alive(index, generation)) return;
                s->entries[e].callback = std::move(callback);
            } else {
                // The child gets time measured from its entry's start and deals with its own delay
                // and loops.
                const bool childDone = Evaluate(entry.slot, position - entry.start);
                // A setter or callback in the child may have killed the whole sequence, whose
                // entries must not be played on.
                if (!Alive(index, generation)) return;
                if (childDone) s->entries[e].finished = true;
            }
        }
    } else {
        // Yoyo: play the contents backwards, latest first, so the earliest values win.
        for (std::size_t e = s->entries.size(); e-- > 0;) {
            Entry& entry = s->entries[e];
            // Cleared so that the next forward loop plays the entry again.
            entry.finished = false;
            if (entry.slot < 0) continue;
            Slot& child = _slots[static_cast<std::size_t>(entry.slot)];
            // A child that has not started has no captured start value to go back to.
            if (!child.started) continue;
            child.completeFired = false;
            // Clamped so a child holds its end value until the playhead comes back to it, and its
            // start value once passed. With start 1, delay 0.5 and span 2, position 2 gives 0.5
            // and position 0.7 gives 0.
            const double childTime = std::clamp(position - entry.start - child.delay, 0.0, LoopSpan(child));
            GotoPosition(entry.slot, childTime);
            if (!Alive(index, generation)) return;
        }
    }
    s->sequenceTime = position;
}

// Puts the contents back for a new Restart loop, latest first, so where several children write the
// same value the earliest one's start value remains. The started flag stays set, so each loop
// begins from the values captured the first time.
void TweenManager::RewindSequence(int index) {
    Slot& s = _slots[static_cast<std::size_t>(index)];
    for (std::size_t e = s.entries.size(); e-- > 0;) {
        Entry& entry = s.entries[e];
        entry.finished = false;
        if (entry.slot < 0) continue;
        Slot& child = _slots[static_cast<std::size_t>(entry.slot)];
        if (child.started) {
            GotoPosition(entry.slot, 0.0);
            if (child.kind == Kind::Sequence) RewindSequence(entry.slot);
        }
        child.completeFired = false;
        child.loopIndex = 0;
    }
    // Below 0, so callbacks at time 0 fire again in the next loop.
    s.sequenceTime = -1.0;
}

// Reads the starting value on first play, not at creation, so a tween later in a sequence begins
// where the earlier ones left its target. Rotations store both forms because Apply picks one by
// rotateMode.
void TweenManager::Capture(Slot& s) {
    scene::Transform* t = s.transform;
    switch (s.kind) {
        case Kind::Float:
            s.from.x = s.getFloat ? s.getFloat() : 0.0f;
            break;
        case Kind::Vector:
            s.from = s.getVector ? s.getVector() : glm::vec4(0.0f);
            break;
        case Kind::Position:
            s.from = glm::vec4(t->Position(), 0.0f);
            break;
        case Kind::LocalPosition:
            s.from = glm::vec4(t->LocalPosition(), 0.0f);
            break;
        case Kind::Scale:
            s.from = glm::vec4(t->LocalScale(), 0.0f);
            break;
        case Kind::Rotation:
            s.fromRotation = t->Rotation();
            s.from = glm::vec4(t->EulerAngles(), 0.0f);
            break;
        case Kind::LocalRotation:
            s.fromRotation = t->LocalRotation();
            s.from = glm::vec4(t->LocalEulerAngles(), 0.0f);
            break;
        case Kind::ShakePosition:
            s.from = glm::vec4(t->LocalPosition(), 0.0f);
            break;
        case Kind::ShakeRotation:
            s.fromRotation = t->LocalRotation();
            break;
        case Kind::Sequence:
            break;
    }
}

void TweenManager::Apply(Slot& s, double fraction) {
    const float f = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    // Qualified because the member Evaluate hides the free easing function. The result is not
    // clamped, so an ease that overshoots carries past the end value.
    const float p = tween::Evaluate(s.ease, f);
    scene::Transform* t = s.transform;
    // Begins with the value as it is now and replaces only the masked components, so with mask
    // 0b010 only y changes, and tweens on separate axes can share a transform.
    auto masked = [&](glm::vec3 current) {
        const glm::vec3 value = Mix(glm::vec3(s.from), glm::vec3(s.to), p);
        for (int i = 0; i < 3; ++i) {
            if (s.axisMask & (1u << i)) current[i] = value[i];
        }
        return current;
    };
    switch (s.kind) {
        case Kind::Float:
            if (s.setFloat) s.setFloat(s.from.x + (s.to.x - s.from.x) * p);
            break;
        case Kind::Vector:
            if (s.setVector) s.setVector(s.from + (s.to - s.from) * p);
            break;
        case Kind::Position:
            t->SetPosition(masked(t->Position()));
            break;
        case Kind::LocalPosition:
            t->SetLocalPosition(masked(t->LocalPosition()));
            break;
        case Kind::Scale:
            t->SetLocalScale(masked(t->LocalScale()));
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            // Mixing Euler angles keeps whole turns, so 0 to 360 degrees spins once around; slerp
            // takes the shorter arc, so the same goal would not move and 0 to 270 would turn back
            // by 90.
            const glm::quat q = s.rotateMode == RotateMode::EulerAngles
                                    ? scene::EulerToQuaternion(Mix(glm::vec3(s.from), glm::vec3(s.to), p))
                                    : glm::slerp(s.fromRotation, s.toRotation, p);
            if (s.kind == Kind::Rotation) {
                t->SetRotation(q);
            } else {
                t->SetLocalRotation(q);
            }
            break;
        }
        case Kind::ShakePosition: {
            // Added to the captured rest position, not the current one, so offsets don't pile up;
            // other changes to the local position during the shake are overwritten. Snapping
            // rounds the sum here, but only the offset for rotation.
            glm::vec3 position = glm::vec3(s.from) + ShakeOffset(s, p);
            if (s.shake.snapping) position = glm::round(position);
            t->SetLocalPosition(position);
            break;
        }
        case Kind::ShakeRotation: {
            glm::vec3 offset = ShakeOffset(s, p);
            if (s.shake.snapping) offset = glm::round(offset);
            t->SetLocalRotation(s.fromRotation * scene::EulerToQuaternion(offset));
            break;
        }
        case Kind::Sequence:
            break;
    }
}

// Moves in straight lines between pseudo-random waypoints computed from the seed alone. Vibrato 10
// over 0.5 s gives count 5, so points 0 to 5 with zero at both ends; fraction 0.5 scales to 2.5,
// halfway from point 2 to point 3.
glm::vec3 TweenManager::ShakeOffset(const Slot& s, double fraction) const {
    // Waypoints, vibrato per second, back and forth; the first and last are the rest position.
    const int count = std::max(2, static_cast<int>(std::lround(s.shake.vibrato * s.duration)));
    const double scaled = std::clamp(fraction, 0.0, 1.0) * count;
    // Limited to the last segment so that fraction 1 gives k = 4 and u = 1 in that example,
    // landing exactly on the final rest point.
    const int k = std::min(count - 1, static_cast<int>(std::floor(scaled)));
    const float u = static_cast<float>(scaled - k);
    auto point = [&](int i) -> glm::vec3 {
        if (i <= 0 || i >= count) return glm::vec3(0.0f);
        const double randomness = std::clamp(static_cast<double>(s.shake.randomness), 0.0, 180.0);
        // Fades linearly with the waypoint number: point 1 of 5 keeps 0.8 of the strength, point 4
        // keeps 0.2.
        const double decay = s.shake.fadeOut ? 1.0 - static_cast<double>(i) / count : 1.0;
        const double base = Random01(s.shake.seed, 0, 0) * 360.0;
        // All waypoints share one base angle, and 180 * i flips the side at each step. Randomness
        // 0 leaves a straight line; 180 allows any direction.
        const double planar =
            glm::radians(base + 180.0 * i + (Random01(s.shake.seed, i, 1) * 2.0 - 1.0) * randomness);
        const double depth =
            glm::radians(180.0 * i + (Random01(s.shake.seed, i, 2) * 2.0 - 1.0) * randomness);
        return s.shake.strength * glm::vec3(static_cast<float>(std::cos(planar) * decay),
                                            static_cast<float>(std::sin(planar) * decay),
                                            static_cast<float>(std::cos(depth) * decay));
    };
    return Mix(point(k), point(k + 1), u);
}

// Ends a slot, first jumping to its end state if complete is set. That jump can run callbacks
// which kill the tween themselves, hence the check before Free.
void TweenManager::Finish(int index, bool complete) {
    Slot& s = _slots[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s.generation;
    if (complete) {
        if (s.loops < 0) {
            // Endless: end where the current loop would have ended.
            if (!s.started) {
                // A tween killed during its delay has no starting value yet, so it is captured
                // before the jump.
                s.started = true;
                Capture(s);
            }
            const bool backward = s.loopType == LoopType::Yoyo && s.loopIndex % 2 == 1;
            GotoPosition(index, backward ? 0.0 : LoopSpan(s));
            if (Alive(index, generation) && !s.completeFired && s.onComplete) {
                s.completeFired = true;
                s.onComplete();
            }
        } else {
            // The total includes the delay, so Evaluate gets past its delay check and captures,
            // applies and completes even a tween that has not started.
            Evaluate(index, TotalSpan(s));
        }
    }
    if (Alive(index, generation)) Free(index);
}

// Walks by index and rereads the size, as completion callbacks may add slots. A match inside a
// sequence ends its outermost sequence, which frees the other children too, so a sequence with
// three tweens on the target counts once.
int TweenManager::KillTweensOf(const scene::GameObject& target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (!s.used || s.target != &target) continue;
        int root = static_cast<int>(i);
        while (_slots[static_cast<std::size_t>(root)].parent >= 0)
            root = _slots[static_cast<std::size_t>(root)].parent;
        Finish(root, complete);
        ++killed;
    }
    return killed;
}

// Uses the same restartable walk as Tick, so a tween that a completion callback starts on a higher
// slot is ended as well.
void TweenManager::KillAll(bool complete) {
    for (int after = -1;;) {
        const auto next = std::upper_bound(_running.begin(), _running.end(), after);
        if (next == _running.end()) break;
        after = *next;
        Finish(after, complete);
    }
}

void TweenManager::OnObjectDestroyed(scene::GameObject& object, void* self) {
    // Never completed: the object's transform is about to go. Unloads free many objects; with nothing
    // running there is nothing to scan.
    auto* manager = static_cast<TweenManager*>(self);
    if (manager->_activeCount > 0) manager->KillTweensOf(object, false);
}

// ---- creation ----

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    Tween tween = Create(Kind::Float, duration);
    Slot& s = *Resolve(tween);
    // No target is set here, so destroying an object does not end this tween; whatever the
    // functions capture must stay valid while it runs.
    s.getFloat = std::move(getter);
    s.setFloat = std::move(setter);
    s.to.x = endValue;
    return tween;
}

Tween TweenManager::To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                       const glm::vec4& endValue, float duration) {
    Tween tween = Create(Kind::Vector, duration);
    Slot& s = *Resolve(tween);
    s.getVector = std::move(getter);
    s.setVector = std::move(setter);
    s.to = endValue;
    return tween;
}

// Stores raw pointers to the transform and its object. The destroy listener is what ends the tween
// in time, so with a manager built without a scene manager the caller must kill it before the
// object goes.
Tween TweenManager::CreateTransform(Kind kind, scene::Transform& transform, const glm::vec4& to,
                                    float duration, std::uint8_t axisMask) {
    Tween tween = Create(kind, duration);
    Slot& s = *Resolve(tween);
    s.transform = &transform;
    s.target = &transform.Object();
    s.to = to;
    s.axisMask = axisMask;
    return tween;
}

// Stores the goal as a quaternion and as Euler angles, since the mode decides which one Apply
// reads.
Tween TweenManager::CreateRotation(Kind kind, scene::Transform& transform, const glm::quat& to,
                                   const glm::vec3& toEuler, float duration, RotateMode mode) {
    Tween tween = CreateTransform(kind, transform, glm::vec4(toEuler, 0.0f), duration, AllAxes);
    Slot& s = *Resolve(tween);
    s.toRotation = to;
    s.rotateMode = mode;
    return tween;
}

Tween TweenManager::Move(scene::Transform& t, const glm::vec3& v, float d) {
    return CreateTransform(Kind::Position, t, glm::vec4(v, 0.0f), d, AllAxes);
}
// The zeros are placeholders: the mask keeps them from reaching the other coordinates.
Tween TweenManager::MoveX(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::Position, t, glm::vec4(v, 0, 0, 0), d, AxisX);
}
Tween TweenManager::MoveY(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::Position, t, glm::vec4(0, v, 0, 0), d, AxisY);
}
Tween TweenManager::MoveZ(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::Position, t, glm::vec4(0, 0, v, 0), d, AxisZ);
}
Tween TweenManager::LocalMove(scene::Transform& t, const glm::vec3& v, float d) {
    return CreateTransform(Kind::LocalPosition, t, glm::vec4(v, 0.0f), d, AllAxes);
}
Tween TweenManager::LocalMoveX(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::LocalPosition, t, glm::vec4(v, 0, 0, 0), d, AxisX);
}
Tween TweenManager::LocalMoveY(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::LocalPosition, t, glm::vec4(0, v, 0, 0), d, AxisY);
}
Tween TweenManager::LocalMoveZ(scene::Transform& t, float v, float d) {
    return CreateTransform(Kind::LocalPosition, t, glm::vec4(0, 0, v, 0), d, AxisZ);
}
Tween TweenManager::Rotate(scene::Transform& t, const glm::vec3& euler, float d, RotateMode mode) {
    return CreateRotation(Kind::Rotation, t, scene::EulerToQuaternion(euler), euler, d, mode);
}
Tween TweenManager::LocalRotate(scene::Transform& t, const glm::vec3& euler, float d, RotateMode mode) {
    return CreateRotation(Kind::LocalRotation, t, scene::EulerToQuaternion(euler), euler, d, mode);
}
Tween TweenManager::RotateQuaternion(scene::Transform& t, const glm::quat& q, float d) {
    return CreateRotation(Kind::Rotation, t, q, scene::QuaternionToEuler(q), d, RotateMode::Shortest);
}
Tween TweenManager::LocalRotateQuaternion(scene::Transform& t, const glm::quat& q, float d) {
    return CreateRotation(Kind::LocalRotation, t, q, scene::QuaternionToEuler(q), d, RotateMode::Shortest);
}
Tween TweenManager::Scale(scene::Transform& t, const glm::vec3& v, float d) {
    return CreateTransform(Kind::Scale, t, glm::vec4(v, 0.0f), d, AllAxes);
}
Tween TweenManager::Scale(scene::Transform& t, float v, float d) {
    return Scale(t, glm::vec3(v), d);
}

Tween TweenManager::ShakePosition(scene::Transform& t, float d, const ShakeSettings& settings) {
    Tween tween = CreateTransform(Kind::ShakePosition, t, glm::vec4(0.0f), d, AllAxes);
    // The settings are copied, so later changes by the caller have no effect. The zero goal passed
    // above is not read for shakes.
    Resolve(tween)->shake = settings;
    return tween;
}

Tween TweenManager::ShakeRotation(scene::Transform& t, float d, const ShakeSettings& settings) {
    Tween tween = CreateTransform(Kind::ShakeRotation, t, glm::vec4(0.0f), d, AllAxes);
    Resolve(tween)->shake = settings;
    return tween;
}

// The length comes from the entries, not the duration. The sequence runs from creation, so one
// that is still empty when it is first ticked ends there, and later additions through its handle
// do nothing.
Sequence TweenManager::CreateSequence() {
    const Tween tween = Create(Kind::Sequence, 0.0f);
    return Sequence(this, _alive, tween._index, tween._generation);
}

// Hands a top-level tween over to a sequence. Append starts at the cursor and join at the last
// append's start; otherwise the given time is used. After appends of 1 s and 2 s the cursor is 3;
// joining a 3 s tween starts it at 1 and moves the cursor to 4.
void TweenManager::AddToSequence(const Tween& sequence, const Tween& tween, double start, bool join,
                                 bool append) {
    Slot* seq = Resolve(sequence);
    Slot* child = Resolve(tween);
    if (!seq || !child) return;
    if (seq->kind != Kind::Sequence || child->parent >= 0 || sequence._index == tween._index) {
        core::LogWarning("Sequence::Append(): the tween is already in a sequence, or is the sequence itself");
        return;
    }
    if (append) {
        start = seq->sequenceDuration;
        seq->lastAppendStart = start;
    } else if (join) {
        start = seq->lastAppendStart;
    }
    start = std::max(0.0, start);
    child->parent = sequence._index;
    StopRunning(tween._index);
    // The tween may have played on its own already, so its state is reset and it captures a new
    // starting value inside the sequence.
    child->started = false;
    child->completeFired = false;
    child->loopIndex = 0;
    // Must come before anything measures the sequence, which needs a finite length.
    if (child->loops < 0) child->loops = 1;
    --_activeCount;
    const double end = start + TotalSpan(*child);
    Entry entry;
    entry.start = start;
    entry.slot = tween._index;
    // An equal start goes after the existing entries, so on a forward pass entries play in the
    // order they were added.
    auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), start,
                               [](double s, const Entry& e) { return s < e.start; });
    seq->entries.insert(at, std::move(entry));
    if (append || join) seq->sequenceDuration = std::max(seq->sequenceDuration, end);
}

void TweenManager::AddCallback(const Tween& sequence, std::function<void()> callback, double start,
                               bool append) {
    Slot* seq = Resolve(sequence);
    if (!seq || seq->kind != Kind::Sequence) return;
    // A callback does not advance the cursor: appended at 3, it fires at 3, and the next appended
    // tween also starts at 3.
    if (append) start = seq->sequenceDuration;
    Entry entry;
    entry.start = std::max(0.0, start);
    entry.callback = std::move(callback);
    auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), entry.start,
                               [](double s, const Entry& e) { return s < e.start; });
    seq->entries.insert(at, std::move(entry));
}

}  // namespace brindle::tween
