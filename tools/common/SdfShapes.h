#pragma once
// Signed distance shapes shared by the image generators: distance from p to the shape's edge,
// negative inside.
#include <algorithm>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sdf {

using glm::vec2;
using Shape = std::function<float(vec2)>;

inline Shape Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
inline Shape Box(vec2 c, vec2 half, float round = 0) {
    return [=](vec2 p) {
        const vec2 d = glm::abs(p - c) - half + vec2(round);
        return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
    };
}
// A convex polygon, corners counter-clockwise.
inline Shape Polygon(std::vector<vec2> pts) {
    return [=](vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            const vec2 n = glm::normalize(vec2(b.y - a.y, a.x - b.x));
            d = std::max(d, glm::dot(p - a, n));
        }
        return d;
    };
}
inline Shape Union(std::vector<Shape> s) {
    return [=](vec2 p) {
        float d = 1e9f;
        for (const auto& f : s) d = std::min(d, f(p));
        return d;
    };
}

}  // namespace sdf
