/*
 * Turns a radius into a Bullet sphere and answers closest-point queries in world space, both using
 * the largest scale axis so the shape stays round.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

GT_DEFINE_TYPE(SphereCollider, "SphereCollider") {
    detail::Property(t, "radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    MarkShapeDirty();
}

btCollisionShape* SphereCollider::CreateShape(const glm::vec3& scale) {
    // The 1e-4 floor keeps a zero radius or scale from making an empty sphere; radius 0.5 at scale
    // (1, 2, 3) gives 1.5.
    return new btSphereShape(std::max(radius_ * std::max({scale.x, scale.y, scale.z}), 1e-4f));
}

void SphereCollider::LocalBox(glm::vec3& center, glm::vec3& halfExtents) const {
    center = center_;
    halfExtents = glm::vec3(radius_);
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.GetLossyScale());
    const float r = radius_ * std::max({s.x, s.y, s.z});
    const glm::vec3 c = t.TransformPoint(center_);
    const glm::vec3 d = point - c;
    const float len = glm::length(d);
    // Inside points come back unchanged, which also keeps len 0 away from the division.
    if (len <= r) return point;
    return c + d * (r / len);
}

}  // namespace engine
