/*
 * Turns a position along a waypoint path into a world pose and converts between path units,
 * distance and normalised distance. Evaluation works in path units: StandardizePos brings the
 * value into range, LocalPosition interpolates within a span, and the transform takes the result
 * to world space. Distances come from a table that Refresh samples along the path and keeps until
 * the track changes, so methods that read the table call Refresh first. The table is a mutable
 * cache, which means const methods do write to the object.
 */
#include "engine/cinema/DollyTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(DollyTrack, "DollyTrack") {
    t.Field("waypoints", &DollyTrack::waypoints);
    t.Field("looped", &DollyTrack::looped);
    t.Field("smooth", &DollyTrack::smooth);
    t.Field("resolution", &DollyTrack::resolution);
}

// Four waypoints make 3 spans when open and 4 when looped, the extra one leading back to the
// first. A single waypoint has none, looped or not.
int DollyTrack::SpanCount() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) return 0;
    return looped ? n : n - 1;
}

float DollyTrack::MaxPos() const {
    return static_cast<float>(SpanCount());
}

float DollyTrack::StandardizePos(float pos) const {
    const float max = MaxPos();
    if (!std::isfinite(pos) || !(max > 0)) return 0;
    if (looped) {
        float p = math::Repeat(pos, max);
        // The end of a loop is its first waypoint, so a result that lands on max, by rounding for
        // instance, becomes 0.
        return p >= max ? 0 : p;
    }
    return math::Clamp(pos, 0.0f, max);
}

glm::vec3 DollyTrack::LocalPoint(int i) const {
    const int n = static_cast<int>(waypoints.size());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with n = 4, index -1 gives 3. Both branches need at least one waypoint.
    if (looped) return waypoints[static_cast<size_t>(((i % n) + n) % n)];
    return waypoints[static_cast<size_t>(std::clamp(i, 0, n - 1))];
}

glm::vec3 DollyTrack::LocalPosition(float pos) const {
    if (waypoints.empty()) return glm::vec3(0);
    const int spans = SpanCount();
    if (spans == 0) return waypoints.front();
    pos = StandardizePos(pos);
    // At the very end of an open track floor gives one span too many. With 4 waypoints, pos = 3 is
    // capped to span 2, and t becomes 1.
    const int i = std::min(static_cast<int>(std::floor(pos)), spans - 1);
    const float t = pos - static_cast<float>(i);
    const glm::vec3 p1 = LocalPoint(i), p2 = LocalPoint(i + 1);
    if (!smooth) return math::LerpUnclamped(p1, p2, t);
    // Uniform Catmull-Rom: passes through every waypoint. Open ends mirror their neighbour so the
    // curve does not bend back on itself.
    const glm::vec3 p0 = (looped || i > 0) ? LocalPoint(i - 1) : 2.0f * p1 - p2;
    const glm::vec3 p3 =
        (looped || i + 2 < static_cast<int>(waypoints.size())) ? LocalPoint(i + 2) : 2.0f * p2 - p1;
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so neighbouring spans meet at the waypoints.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

glm::vec3 DollyTrack::EvaluatePosition(float pos) const {
    return GetTransform().TransformPoint(LocalPosition(pos));
}

glm::vec3 DollyTrack::EvaluateTangent(float pos) const {
    const int spans = SpanCount();
    if (spans == 0) return GetTransform().Forward();
    pos = StandardizePos(pos);
    if (!smooth) {
        const int i = std::min(static_cast<int>(std::floor(pos)), spans - 1);
        // Constant along a straight span, so the tangent changes abruptly at a waypoint.
        return GetTransform().TransformVector(LocalPoint(i + 1) - LocalPoint(i));
    }
    // The smooth tangent is a difference between two points close to pos. On a loop they may fall
    // outside the range and are wrapped when evaluated; on an open track they are clamped, so at
    // the ends the step is one-sided and b - a is h rather than 2h.
    const float h = 1e-3f;
    float a = pos - h, b = pos + h;
    if (!looped) {
        a = std::max(a, 0.0f);
        b = std::min(b, MaxPos());
    }
    return (EvaluatePosition(b) - EvaluatePosition(a)) / (b - a);
}

glm::quat DollyTrack::EvaluateOrientation(float pos) const {
    const glm::vec3 tangent = EvaluateTangent(pos);
    // Coinciding waypoints give no direction to look along, so the track's own rotation is used.
    if (math::SqrMagnitude(tangent) < 1e-10f) return GetTransform().GetRotation();
    return math::LookRotation(tangent, GetTransform().Up());
}

void DollyTrack::Refresh() const {
    // A straight span needs only its two ends, because distance grows evenly along it.
    const int res = smooth ? std::clamp(resolution, 1, 1000) : 1;
    // The table holds world distances, so moving or scaling the track outdates it just as editing
    // waypoints does.
    const uint64_t version = GetTransform().ChangeVersion();
    if (!distances_.empty() && builtVersion_ == version && builtLooped_ == looped && builtSmooth_ == smooth &&
        builtResolution_ == res && builtFrom_ == waypoints)
        return;
    builtFrom_ = waypoints;
    builtLooped_ = looped;
    builtSmooth_ = smooth;
    builtResolution_ = res;
    builtVersion_ = version;
    const int samples = SpanCount() * res;
    step_ = 1.0f / static_cast<float>(res);
    // One entry more than the samples: 3 spans at resolution 20 give 61 entries, 0.05 apart.
    // Without spans a single zero remains, so back() is still valid.
    distances_.assign(static_cast<size_t>(samples + 1), 0.0f);
    glm::vec3 prev = EvaluatePosition(0);
    for (int s = 1; s <= samples; ++s) {
        // On a looped track the last sample wraps to the first waypoint, so the closing span is
        // counted in the length.
        const glm::vec3 p = EvaluatePosition(static_cast<float>(s) * step_);
        distances_[static_cast<size_t>(s)] = distances_[static_cast<size_t>(s - 1)] + math::Distance(prev, p);
        prev = p;
    }
}

float DollyTrack::PathLength() const {
    Refresh();
    return distances_.back();
}

float DollyTrack::FromPathUnits(float pos, PathUnits to) const {
    if (to == PathUnits::PathUnits) return StandardizePos(pos);
    Refresh();
    const float max = MaxPos();
    // Must come before the lookup: without spans the table has one entry, and size() - 2 would
    // wrap around.
    if (!(max > 0)) return 0;
    pos = StandardizePos(pos);
    const float f = pos / step_;
    // With a step of 0.05, pos = 1.02 gives f = 20.4, which is 0.4 of the way from entry 20 to 21.
    // At the end of the path the cap keeps i + 1 inside the table.
    const size_t i = std::min(static_cast<size_t>(f), distances_.size() - 2);
    const float d = math::LerpUnclamped(distances_[i], distances_[i + 1], f - static_cast<float>(i));
    if (to == PathUnits::Normalized) return distances_.back() > 0 ? d / distances_.back() : 0;
    return d;
}

float DollyTrack::ToPathUnits(float pos, PathUnits from) const {
    if (from == PathUnits::PathUnits) return StandardizePos(pos);
    Refresh();
    const float length = distances_.back();
    if (!(length > 0) || !std::isfinite(pos)) return 0;
    float d = from == PathUnits::Normalized ? pos * length : pos;
    d = looped ? math::Repeat(d, length) : math::Clamp(d, 0.0f, length);
    // Finds the first entry beyond d, so the one before it starts the interval. For distances 0,
    // 2, 5 and d = 3 that is entry 1, f is 1/3, and with a step of 1 the result is about 1.33. The
    // table starts at 0 and d is not negative, so i cannot fall below 0.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    // Nothing lies beyond d when it equals the full length.
    if (it == distances_.end()) return MaxPos();
    const size_t i = static_cast<size_t>(it - distances_.begin()) - 1;
    const float span = distances_[i + 1] - distances_[i];
    const float f = span > 0 ? (d - distances_[i]) / span : 0;
    return StandardizePos((static_cast<float>(i) + f) * step_);
}

float DollyTrack::StandardizeUnit(float pos, PathUnits units) const {
    if (units == PathUnits::PathUnits) return StandardizePos(pos);
    if (!std::isfinite(pos)) return 0;
    const float length = PathLength();
    // The range ends at 1 or at the full length depending on the unit, so on a loop a normalised
    // 1.25 becomes 0.25.
    const float max = units == PathUnits::Normalized ? 1.0f : length;
    if (!(length > 0)) return 0;
    if (looped) {
        float p = math::Repeat(pos, max);
        return p >= max ? 0 : p;
    }
    return math::Clamp(pos, 0.0f, max);
}

}  // namespace engine
