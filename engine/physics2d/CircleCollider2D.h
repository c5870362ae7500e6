/*
 * Holds a circle's radius before scaling, read when its Box2D shape is made.
 */
#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    GT_TYPE(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;
    b2Shape* CreateShape(const glm::vec2& scale, const glm::vec2& center, float angle) const override;
};

}  // namespace engine
