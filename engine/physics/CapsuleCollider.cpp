/*
 * Supplies a capsule along one local axis to the collider base, as a Bullet shape, a local box and
 * a closest-point query. The setters keep radius and height non-negative and the axis within 0 to
 * 2, which lets the other methods index vectors by direction_ unchecked.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

GT_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider") {
    detail::Property(t, "radius", &CapsuleCollider::GetRadius, &CapsuleCollider::SetRadius);
    detail::Property(t, "height", &CapsuleCollider::GetHeight, &CapsuleCollider::SetHeight);
    detail::Property(t, "direction", &CapsuleCollider::GetDirection, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        GT_LOG_ERROR("capsule direction must be 0, 1 or 2, not " << axis << "; using 1 (Y)");
        axis = 1;
    }
    direction_ = axis;
    MarkShapeDirty();
}

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale) {
    const int a = direction_;
    const float along = scale[a];
    // The caps must stay round, so the larger of the two cross scales widens both.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = std::max(radius_ * across, 1e-4f);
    // Bullet's height runs between the cap centres: height 2 with radius 0.5 gives 1. A height
    // below two radii gives a sphere.
    const float cyl = std::max(height_ * along - 2 * r, 0.0f);
    if (a == 0) return new btCapsuleShapeX(r, cyl);
    if (a == 2) return new btCapsuleShapeZ(r, cyl);
    return new btCapsuleShape(r, cyl);
}

void CapsuleCollider::LocalBox(glm::vec3& center, glm::vec3& halfExtents) const {
    center = center_;
    halfExtents = glm::vec3(radius_);
    halfExtents[direction_] = std::max(height_ * 0.5f, radius_);
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.GetLossyScale());
    const int a = direction_;
    const float r = radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    // Half the segment between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5.
    const float half = std::max(height_ * s[a] * 0.5f - r, 0.0f);
    glm::vec3 axis(0);
    axis[a] = 1;
    const glm::vec3 dir = t.GetRotation() * axis;
    const glm::vec3 c = t.TransformPoint(center_);
    const glm::vec3 onAxis = c + dir * std::clamp(glm::dot(point - c, dir), -half, half);
    const glm::vec3 d = point - onAxis;
    const float len = glm::length(d);
    // Inside points are returned as they are; this also covers len 0, which would divide by zero
    // below.
    if (len <= r) return point;
    return onAxis + d * (r / len);
}

}  // namespace engine
