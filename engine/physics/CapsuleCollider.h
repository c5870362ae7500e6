/*
 * Declares a capsule-shaped collider set by radius, total height and axis; the setters correct
 * values out of range instead of refusing them.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Height includes both caps; direction 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
    GT_TYPE(CapsuleCollider, Collider)
public:
    float GetRadius() const { return radius_; }
    void SetRadius(float r);
    float GetHeight() const { return height_; }
    void SetHeight(float h);
    int GetDirection() const { return direction_; }
    void SetDirection(int axis);

    btCollisionShape* CreateShape(const glm::vec3& scale) override;
    void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

private:
    // The defaults make an upright capsule 2 units tall, with 1 unit between the cap centres.
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
