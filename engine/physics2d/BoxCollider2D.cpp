/*
 * Builds a box polygon in body space from a full size and scale.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>

namespace engine {

GT_DEFINE_TYPE(BoxCollider2D, "BoxCollider2D") {
    t.Field("size", &BoxCollider2D::size);
}

b2Shape* BoxCollider2D::CreateShape(const glm::vec2& scale, const glm::vec2& center, float angle) const {
    auto* box = new b2PolygonShape();
    // Half extents, as SetAsBox expects: size 1 at scale 3 gives 1.5, while a zero size becomes
    // 0.005.
    const float hx = std::max(0.005f, std::abs(size.x * scale.x) * 0.5f);
    const float hy = std::max(0.005f, std::abs(size.y * scale.y) * 0.5f);
    box->SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
    return box;
}

}  // namespace engine
