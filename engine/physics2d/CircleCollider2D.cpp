/*
 * Builds a circle in body space; the angle goes unused since turning a circle changes nothing.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

namespace engine {

GT_DEFINE_TYPE(CircleCollider2D, "CircleCollider2D") {
    t.Field("radius", &CircleCollider2D::radius);
}

b2Shape* CircleCollider2D::CreateShape(const glm::vec2& scale, const glm::vec2& center, float) const {
    auto* circle = new b2CircleShape();
    circle->m_p.Set(center.x, center.y);
    // The larger scale axis wins: 0.5 at scale (1, 3) gives 1.5.
    circle->m_radius = std::max(0.005f, std::abs(radius) * std::max(scale.x, scale.y));
    return circle;
}

}  // namespace engine
