#pragma once
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A route of street points, in driving order, that a stuck car is put back onto.
class ListPointForAntiStuckManager : public engine::Component {
    GT_TYPE(ListPointForAntiStuckManager, engine::Component)
public:
    struct RoutePoint {
        glm::vec3 position{0};
        // Along the segment, normalised; zero when it has no length.
        glm::vec3 direction{0};
    };

    std::vector<engine::Ref<engine::Transform>> points;

    static ListPointForAntiStuckManager* Instance();

    // The live points' positions, in order (destroyed entries left out).
    std::vector<glm::vec3> Points() const;
    // The nearest position on the route's segments; ties keep the earlier segment. None with
    // fewer than two points or no segment of any length.
    static std::optional<RoutePoint> Nearest(const std::vector<glm::vec3>& route, const glm::vec3& query);
};
