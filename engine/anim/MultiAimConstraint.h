#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/RigConstraint.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

struct WeightedTransform {
    GT_RECORD(WeightedTransform)
public:
    Ref<Transform> transform;
    float weight = 1;
};

// Turns one bone so that its aim axis points at the weighted mean of its sources, then turns
// it by offset (Euler degrees, in the bone's frame). The turn is limited to maxAngle degrees.
class MultiAimConstraint : public RigConstraint {
    GT_TYPE(MultiAimConstraint, RigConstraint)
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    glm::vec3 aimAxis{0, 0, 1};
    glm::vec3 offset{0};
    float maxAngle = 180;

    // Replaces the sources by one target.
    void SetTarget(Transform* target);
    glm::vec3 GetOffset() const { return offset; }
    void SetOffset(const glm::vec3& degrees) { offset = degrees; }
    void Solve() override;
};

}  // namespace engine
