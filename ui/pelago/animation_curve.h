#pragma once

#include <initializer_list>
#include <span>
#include <vector>

namespace pelago::ui {

// One point of a curve: the value at `time`, and the slopes arriving at it and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A float-to-float curve through keyframes, cubic Hermite between neighbours. Before the first key it
// holds the first value, after the last the last value. Values may leave 0..1 (an overshooting ease).
// An infinite tangent makes its segment a step that holds the left value. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and ends slowly.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Keeps the keys sorted; a key at an existing time replaces it.
    void AddKey(const Keyframe& key);
    std::span<const Keyframe> Keys() const { return _keys; }

    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace pelago::ui
