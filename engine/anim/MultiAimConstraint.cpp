/*
 * Turns one bone toward the weighted mean of its source positions, then blends from the animated
 * rotation by the constraint's weight. Solve reads the public fields afresh on each call and
 * returns early, leaving the bone alone, when there is nothing usable to aim at.
 */
#include "engine/anim/MultiAimConstraint.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(WeightedTransform, "WeightedTransform") {
    t.Field("transform", &WeightedTransform::transform).Field("weight", &WeightedTransform::weight);
}

GT_DEFINE_TYPE(MultiAimConstraint, "MultiAimConstraint") {
    t.Field("constrainedObject", &MultiAimConstraint::constrainedObject)
        .Field("sourceObjects", &MultiAimConstraint::sourceObjects)
        .Field("aimAxis", &MultiAimConstraint::aimAxis)
        .Field("offset", &MultiAimConstraint::offset)
        .Field("maxAngle", &MultiAimConstraint::maxAngle);
}

void MultiAimConstraint::SetTarget(Transform* target) {
    sourceObjects.clear();
    if (target) sourceObjects.push_back({Ref<Transform>(target), 1});
}

void MultiAimConstraint::Solve() {
    Transform* bone = constrainedObject.Get();
    if (!bone) return;
    glm::vec3 sum(0);
    float total = 0;
    for (const WeightedTransform& s : sourceObjects) {
        // Skipping weights of zero or less keeps total positive for the division below. Sources at
        // 0 and 4 on an axis with weights 1 and 3 average to 3.
        if (!s.transform || s.weight <= 0) continue;
        sum += s.transform->GetPosition() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    const glm::vec3 toTarget = sum / total - bone->GetPosition();
    if (math::Magnitude(toTarget) < 1e-4f) return;
    const glm::quat current = bone->GetRotation();
    glm::quat turn = math::FromToRotation(current * math::Normalize(aimAxis), toTarget);
    const float angle = math::QuaternionAngle(glm::quat(1, 0, 0, 0), turn);
    // Shortens the arc but keeps its axis: a 120 degree turn with a limit of 90 is scaled by 0.75.
    if (angle > maxAngle && angle > 0) turn = math::Slerp(glm::quat(1, 0, 0, 0), turn, maxAngle / angle);
    // The offset is the rightmost factor, so it acts in the bone's frame, and it is not counted in
    // maxAngle.
    const glm::quat aimed = turn * current * math::FromEulerDegrees(offset);
    bone->SetRotation(math::Slerp(current, aimed, weight));
}

}  // namespace engine
