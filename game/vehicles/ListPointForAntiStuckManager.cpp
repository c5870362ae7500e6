/*
 * Turns the route's live transforms into positions and finds the spot on the route closest to a
 * query, with the driving direction there. Nearest is static and works on any list of positions,
 * so it needs no instance.
 */
#include "game/vehicles/ListPointForAntiStuckManager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(ListPointForAntiStuckManager, "ListPointForAntiStuckManager") {
    t.Field("points", &ListPointForAntiStuckManager::points);
}

namespace {
constexpr float kMinLength = 0.00001f;
}

ListPointForAntiStuckManager* ListPointForAntiStuckManager::Instance() {
    return engine::SceneSingleton<ListPointForAntiStuckManager>::Instance();
}

std::vector<glm::vec3> ListPointForAntiStuckManager::Points() const {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const auto& p : points)
        if (const engine::Transform* t = p.Get()) out.push_back(t->GetPosition());
    return out;
}

std::optional<ListPointForAntiStuckManager::RoutePoint> ListPointForAntiStuckManager::Nearest(
    const std::vector<glm::vec3>& route, const glm::vec3& query) {
    float best = std::numeric_limits<float>::infinity();
    std::optional<RoutePoint> result;
    // Writing i + 1 < size keeps an empty route from wrapping below zero. The route is open: no
    // segment joins the last point to the first.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const glm::vec3 a = route[i], ab = route[i + 1] - a;
        const float lengthSq = glm::dot(ab, ab);
        // A repeated point makes no segment (and would divide by zero).
        if (lengthSq <= kMinLength * kMinLength) continue;
        // Projects the query onto the segment, clamped to its ends: from (0,0,0) to (10,0,0), a
        // query at (4,3,0) gives 40 / 100 = 0.4, so the point (4,0,0) at distance 3.
        const float t = std::clamp(glm::dot(query - a, ab) / lengthSq, 0.0f, 1.0f);
        const glm::vec3 c = a + ab * t;
        const float d = glm::distance(c, query);
        if (d < best) {
            best = d;
            const float length = std::sqrt(lengthSq);
            result = RoutePoint{c, length > kMinLength ? ab / length : glm::vec3(0)};
        }
    }
    return result;
}
