/*
 * Grows, tests and transforms axis-aligned boxes; both Encapsulate overloads go through SetMinMax
 * to turn corners back into centre and half size.
 */
#include "engine/core/Bounds.h"

#include <cmath>

#include <glm/common.hpp>

namespace engine {

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds b;
    b.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        float e = 0;
        // Absolute entries of row i give the farthest reach of the corners along that axis:
        // extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
        for (int j = 0; j < 3; ++j) e += std::fabs(m[j][i]) * extents[j];
        b.extents[i] = e;
    }
    return b;
}

}  // namespace engine
