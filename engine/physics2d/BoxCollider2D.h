/*
 * Holds a box's full width and height, read when its Box2D shape is made.
 */
#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    GT_TYPE(BoxCollider2D, Collider2D)
public:
    glm::vec2 size{1, 1};
    b2Shape* CreateShape(const glm::vec2& scale, const glm::vec2& center, float angle) const override;
};

}  // namespace engine
