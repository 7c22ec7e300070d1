#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/tween/tween.h"

namespace brindle::scene {
class SceneManager;
class Transform;
}  // namespace brindle::scene

namespace brindle::tween {

struct ShakeSettings {
    glm::vec3 strength{1.0f};  // largest offset per axis (units, or degrees for rotation)
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees a direction may stray from straight back-and-forth, 0..180
    bool snapping = false;     // round the shaken values to whole units
    bool fadeOut = true;       // shrink the offsets towards the end
    std::uint32_t seed = 1;    // same seed, same shake
};

// Creates, runs and pools tweens. Ticked in the frame loop's Timers phase, game-time tweens by the
// scaled clock and real-time ones by the unscaled clock. Slots are pooled, so steady ticking
// allocates nothing; creating a tween allocates only when the pool grows or a callback is large.
class TweenManager {
public:
    // With a scene manager, tweens bound to an object die with it.
    explicit TweenManager(scene::SceneManager* scenes = nullptr);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Attached to core::MainLoop() and scene::SceneManager::Main() on first use.
    static TweenManager& Main();

    // Reads time from the loop's clock and ticks in its Timers phase.
    rx::Subscription AttachTo(core::FrameLoop& loop);
    void SetClock(const core::Clock* clock) { _clock = clock; }
    void Tick();

    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }

    // Plain values.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
             const glm::vec4& endValue, float duration);

    // Transform values. The axis forms change one coordinate and leave the others as they are then.
    Tween Move(scene::Transform& transform, const glm::vec3& endValue, float duration);
    Tween MoveX(scene::Transform& transform, float endValue, float duration);
    Tween MoveY(scene::Transform& transform, float endValue, float duration);
    Tween MoveZ(scene::Transform& transform, float endValue, float duration);
    Tween LocalMove(scene::Transform& transform, const glm::vec3& endValue, float duration);
    Tween LocalMoveX(scene::Transform& transform, float endValue, float duration);
    Tween LocalMoveY(scene::Transform& transform, float endValue, float duration);
    Tween LocalMoveZ(scene::Transform& transform, float endValue, float duration);
    Tween Rotate(scene::Transform& transform, const glm::vec3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(scene::Transform& transform, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween RotateQuaternion(scene::Transform& transform, const glm::quat& endValue, float duration);
    Tween LocalRotateQuaternion(scene::Transform& transform, const glm::quat& endValue, float duration);
    Tween Scale(scene::Transform& transform, const glm::vec3& endValue, float duration);
    Tween Scale(scene::Transform& transform, float uniformEndValue, float duration);

    // Shakes of the local position or local rotation around where they are when the shake starts;
    // they end where they started. Linear unless an ease is set.
    Tween ShakePosition(scene::Transform& transform, float duration, const ShakeSettings& settings);
    Tween ShakeRotation(scene::Transform& transform, float duration, const ShakeSettings& settings);

    Sequence CreateSequence();

    // Tweens bound to the object (whole sequences for a bound tween inside one); returns how many.
    int KillTweensOf(const scene::GameObject& target, bool complete = false);
    void KillAll(bool complete = false);
    // Running top-level tweens and sequences.
    std::size_t ActiveCount() const { return _activeCount; }
    void Reserve(std::size_t slots);

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : std::uint8_t {
        Float,
        Vector,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Scale,
        ShakePosition,
        ShakeRotation,
        Sequence
    };

    struct Entry {
        double start = 0.0;
        int slot = -1;  // a tween, or -1 for a callback
        std::function<void()> callback;
        bool finished = false;
    };

    struct Slot {
        std::uint32_t generation = 0;
        bool used = false;
        Kind kind = Kind::Float;
        scene::Transform* transform = nullptr;
        const scene::GameObject* target = nullptr;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<glm::vec4()> getVector;
        std::function<void(const glm::vec4&)> setVector;
        std::function<void()> onComplete;
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::quat fromRotation{1, 0, 0, 0};
        glm::quat toRotation{1, 0, 0, 0};
        std::uint8_t axisMask = 0b111;
        RotateMode rotateMode = RotateMode::Shortest;
        ShakeSettings shake;
        double duration = 0.0;
        double delay = 0.0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        core::TimeDomain domain = core::TimeDomain::Game;
        double startGame = 0.0;
        double startReal = 0.0;
        int parent = -1;  // the sequence holding this tween
        // Playback state.
        bool started = false;
        bool completeFired = false;
        int loopIndex = 0;
        // Sequence contents, sorted by start (stable), and its playhead (-1 before a loop begins).
        std::vector<Entry> entries;
        double sequenceDuration = 0.0;  // the append cursor: contents and intervals so far
        double lastAppendStart = 0.0;
        double sequenceTime = -1.0;
    };

    Slot* Resolve(const Tween& handle);
    const Slot* Resolve(const Tween& handle) const;
    Tween Create(Kind kind, float duration);
    Tween CreateTransform(Kind kind, scene::Transform& transform, const glm::vec4& to, float duration,
                          std::uint8_t axisMask);
    Tween CreateRotation(Kind kind, scene::Transform& transform, const glm::quat& to,
                         const glm::vec3& toEuler, float duration, RotateMode mode);
    bool Alive(int index, std::uint32_t generation) const;
    double Now(const Slot& slot) const;
    double LoopSpan(const Slot& slot) const;
    double TotalSpan(const Slot& slot) const;
    // Plays slot `index` to `time` seconds after its start (delay included). True once it has ended.
    bool Evaluate(int index, double time);
    void GotoPosition(int index, double position);
    void SequenceGoto(int index, double position);
    void RewindSequence(int index);
    void Capture(Slot& slot);
    void Apply(Slot& slot, double fraction);
    glm::vec3 ShakeOffset(const Slot& slot, double fraction) const;
    void Finish(int index, bool complete);
    void Free(int index);
    void StartRunning(int index);
    void StopRunning(int index);
    void AddToSequence(const Tween& sequence, const Tween& tween, double start, bool join, bool append);
    void AddCallback(const Tween& sequence, std::function<void()> callback, double start, bool append);
    static void OnObjectDestroyed(scene::GameObject& object, void* self);

    // Handles hold it weakly, so one that outlives the manager stays inert.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    std::deque<Slot> _slots;  // a deque, so slots never move while callbacks create tweens
    std::vector<int> _free;
    std::vector<int> _pendingFree;  // reusable from the next tick, once no callback of theirs can be running
    std::vector<int> _running;      // the running top-level slots, sorted, so a tick visits only those
    std::size_t _activeCount = 0;
    const core::Clock* _clock = nullptr;
    scene::SceneManager* _scenes;
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace brindle::tween
