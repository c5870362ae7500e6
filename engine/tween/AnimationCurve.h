#pragma once
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// One key of a curve: tangents are slopes (value per unit of time); an infinite tangent on
// either side of a span holds the left value until the next key.
struct Keyframe {
    GT_RECORD(Keyframe)
public:
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

// What a curve does before its first key and after its last.
enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

// A keyframed curve with cubic Hermite spans, as authored for easing, falloffs and response
// tables. Keys are kept sorted by time (content is sorted on load).
class AnimationCurve {
    GT_RECORD(AnimationCurve)
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    // 0 for an empty curve; the key's value for a single key.
    float Evaluate(float time) const;

    // Inserts in time order; returns the index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    // Replaces a key; keeps order by re-inserting. Returns the key's new index.
    int MoveKey(int index, const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
