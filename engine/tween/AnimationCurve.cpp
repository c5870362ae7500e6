/*
 * Stores keys sorted by time and evaluates the curve between them with cubic Hermite polynomials.
 * The constructor, the factories and loading all go through SetKeys, which sorts; AddKey inserts
 * in place. Evaluate depends on that order, as it finds the span by binary search after wrapping
 * times outside the keys.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

GT_DEFINE_TYPE(Keyframe, "Keyframe") {
    t.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

GT_DEFINE_TYPE(AnimationCurve, "AnimationCurve") {
    t.Custom(
        "keys",
        [](AnimationCurve& c, const Value& v, ReadContext& ctx) {
            std::vector<Keyframe> keys;
            // A failed read returns before SetKeys, so the curve keeps the keys it had.
            if (!FieldCodec<std::vector<Keyframe>>::Read(v, keys, ctx)) return false;
            c.SetKeys(std::move(keys));
            return true;
        },
        [](const AnimationCurve& c, WriteContext& ctx) {
            return FieldCodec<std::vector<Keyframe>>::Write(c.Keys(), ctx);
        });
    t.Field("preWrapMode", &AnimationCurve::preWrapMode).Field("postWrapMode", &AnimationCurve::postWrapMode);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// Both inner tangents equal the slope, which makes the cubic a straight line. From (0, 0) to (2,
// 10) the slope is 5, and time 1 gives 1.25 + 5 - 1.25 = 5. Equal times would divide by zero, so
// the slope is then 0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

// The tangents default to 0, so the curve leaves and arrives flat: a quarter of the way from 0 to
// 10 it is at 1.5625.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The sort is stable, so keys at the same time keep their given order. Evaluate then jumps at
    // that time to the last of them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    const auto index = it - keys_.begin();
    keys_.insert(it, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < Length()) keys_.erase(keys_.begin() + index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    keys_.erase(keys_.begin() + index);
    const int at = AddKey(key);
    return at;
}

namespace {

float Wrap(float t, float start, float end, WrapMode mode) {
    const float len = end - start;
    // Also keeps fmod below from dividing by zero.
    if (len <= 0) return start;
    switch (mode) {
        case WrapMode::Clamp:
            return std::clamp(t, start, end);
        case WrapMode::Loop: {
            float r = std::fmod(t - start, len);
            // fmod keeps the sign of its first argument. With keys from 1 to 3, time 0.5 gives
            // -0.5, which becomes 1.5 and maps to 2.5.
            if (r < 0) r += len;
            return start + r;
        }
        case WrapMode::PingPong: {
            float r = std::fmod(t - start, 2 * len);
            if (r < 0) r += 2 * len;
            // The second half of the double length runs backwards: with keys from 1 to 3, time 3.5
            // gives r = 2.5 and maps to 1 + 4 - 2.5 = 2.5.
            return start + (r <= len ? r : 2 * len - r);
        }
    }
    return std::clamp(t, start, end);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    const float start = keys_.front().time, end = keys_.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    // Finds the first key after the time, so the span runs from the key before it. At exactly the
    // last key's time there is none, and that key's value is returned.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (hi == keys_.end()) return keys_.back().value;
    if (hi == keys_.begin()) return keys_.front().value;
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by the
    // span's length.
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

}  // namespace engine
