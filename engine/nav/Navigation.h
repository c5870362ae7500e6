#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface;

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<glm::vec3> corners;
};

// Queries over the active surfaces (main thread). With several, the one whose mesh lies nearest
// the start answers.
class Navigation {
public:
    // Corners from start to end: complete, partial (to the nearest reachable point) or none
    // (empty: an end outside its surface's search box, a point that is not finite, no surface).
    static NavPath FindPath(const glm::vec3& start, const glm::vec3& end);
    // The nearest point on any active mesh within maxDistance of point.
    static bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out);

    static void Join(NavMeshSurface* surface);
    static void Leave(NavMeshSurface* surface);
    static int SurfaceCount();
};

}  // namespace engine
