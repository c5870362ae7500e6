#pragma once
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Bounds.h"

namespace engine {

// The six clip planes of a view-projection matrix (left, right, bottom, top, near, far), normals
// pointing inwards; a point p is inside a plane when dot(n, p) + w >= 0.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }
    // Unit normals, so plane distances are in world units (needed for sphere tests).
    void Normalize() {
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Intersects(const Bounds& b) const {
        for (const auto& p : planes) {
            glm::vec3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
    // Normalised planes only.
    bool IntersectsSphere(const glm::vec3& center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace engine
