/*
 * Declares a box-shaped collider whose full edge lengths are set in local units, with scale
 * applied when the Bullet shape is made.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    GT_TYPE(BoxCollider, Collider)
public:
    glm::vec3 GetSize() const { return size_; }
    void SetSize(const glm::vec3& s);

    btCollisionShape* CreateShape(const glm::vec3& scale) override;
    void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

private:
    // Full edge lengths, not halves; the default is a unit cube.
    glm::vec3 size_{1};
};

}  // namespace engine
