#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// How a position along a track is measured.
enum class PathUnits {
    PathUnits = 0,   // waypoint index: 0 is the first waypoint, 1 the second, fractions between
    Distance = 1,    // world units along the path from the first waypoint
    Normalized = 2,  // 0 at the start, 1 at the end, by distance
};

// A path through waypoints (local to the track's transform): straight spans, or a Catmull-Rom
// curve through the same points when smooth. A looped track closes back to the first waypoint.
class DollyTrack : public Component {
    GT_TYPE(DollyTrack, Component)
public:
    std::vector<glm::vec3> waypoints;
    bool looped = false;
    bool smooth = false;
    int resolution = 20;  // samples per span for distances along a smooth track

    // In path units: 0 .. waypoint count - 1, or .. waypoint count when looped.
    float MinPos() const { return 0; }
    float MaxPos() const;
    // World length of the path.
    float PathLength() const;
    // Wrapped into range when looped, else clamped.
    float StandardizePos(float pos) const;
    float StandardizeUnit(float pos, PathUnits units) const;
    float ToPathUnits(float pos, PathUnits from) const;
    float FromPathUnits(float pos, PathUnits to) const;

    // World pose at a position. With no waypoints: the track's own position.
    glm::vec3 EvaluatePosition(float pos) const;
    glm::vec3 EvaluateTangent(float pos) const;  // world, not normalised
    glm::quat EvaluateOrientation(float pos) const;
    glm::vec3 EvaluatePositionAtUnit(float pos, PathUnits units) const {
        return EvaluatePosition(ToPathUnits(pos, units));
    }
    glm::quat EvaluateOrientationAtUnit(float pos, PathUnits units) const {
        return EvaluateOrientation(ToPathUnits(pos, units));
    }

private:
    int SpanCount() const;
    glm::vec3 LocalPoint(int i) const;
    glm::vec3 LocalPosition(float pos) const;
    void Refresh() const;

    // Cumulative world distance at evenly spaced path positions; rebuilt when the track changes.
    mutable std::vector<float> distances_;
    mutable float step_ = 1;
    mutable std::vector<glm::vec3> builtFrom_;
    mutable bool builtLooped_ = false, builtSmooth_ = false;
    mutable int builtResolution_ = 0;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace engine
