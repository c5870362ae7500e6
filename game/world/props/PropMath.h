#pragma once
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace props {

// The unit vector along v, or zero when v is at most 0.00001 long.
inline glm::vec3 DirectionOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0);
}

}  // namespace props

namespace props {

// The push bounds of a break visual, swapped (and said so) when the lower one is the larger.
void OrderPushBounds(float& minPush, float& maxPush, const std::string& owner);

}  // namespace props
