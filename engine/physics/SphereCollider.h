/*
 * Gives an object a sphere shape that follows the largest axis of its scale, so uneven scaling
 * never stretches it into an ellipsoid.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    GT_TYPE(SphereCollider, Collider)
public:
    float GetRadius() const { return radius_; }
    void SetRadius(float r);

    btCollisionShape* CreateShape(const glm::vec3& scale) override;
    void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
