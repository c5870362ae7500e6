/*
 * Supplies a box to the collider base: a Bullet shape for simulation, a local box for bounds, and
 * a closest-point query. All three derive from size_, and changing it marks the shape dirty.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

GT_DEFINE_TYPE(BoxCollider, "BoxCollider") {
    detail::Property(t, "size", &BoxCollider::GetSize, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::abs(s);
    MarkShapeDirty();
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale) {
    // Floors each half extent, so a flat box of size 0 still gets a thickness of 0.0002.
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(1e-4f));
    auto* shape = new btBoxShape(detail::ToBt(half));
    // The margin sits inside the box; keep it small for thin boxes.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

void BoxCollider::LocalBox(glm::vec3& center, glm::vec3& halfExtents) const {
    center = center_;
    halfExtents = size_ * 0.5f;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    const Transform& t = GetTransform();
    // Clamping in local space handles rotation; a point inside the box comes back unchanged.
    const glm::vec3 local = t.InverseTransformPoint(point) - center_;
    const glm::vec3 half = size_ * 0.5f;
    return t.TransformPoint(glm::clamp(local, -half, half) + center_);
}

}  // namespace engine
