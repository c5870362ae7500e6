/*
 * Keeps a bounding sphere in local space and gives it out in world space, noting the transform
 * version it was read at. HasTransformChanged compares against that version, so one call to
 * GetSphereInfo uses up the change for every other caller.
 */
#include "game/render_tools/CullableObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(CullableObject, "CullableObject") {
    t.Field("localPosition", &CullableObject::localPosition);
    t.Field("radius", &CullableObject::radius);
}

bool CullableObject::HasTransformChanged() const {
    return GetTransform().ChangeVersion() != seenTransformVersion_;
}

void CullableObject::SetLocalBounds(const engine::Bounds& localBounds) {
    localPosition = localBounds.center;
    // Half-extents of (1, 3, 2) give a radius of 3.
    radius = std::max({localBounds.extents.x, localBounds.extents.y, localBounds.extents.z});
}

void CullableObject::SetLocalProperties(const glm::vec3& position, float radiusValue) {
    localPosition = position;
    radius = radiusValue;
}

void CullableObject::GetSphereInfo(glm::vec3& position, float& radiusOut) {
    const engine::Transform& t = GetTransform();
    position = t.TransformPoint(localPosition);
    radiusOut = radius;
    seenTransformVersion_ = t.ChangeVersion();
}

void CullableObject::OnDestroy() {
    if (OnRemove) {
        // Copied first because the handler may clear OnRemove, as CullingSystem::RemoveElement
        // does, and that would destroy the function object while it is running.
        auto handler = OnRemove;
        handler(this);
    }
}
