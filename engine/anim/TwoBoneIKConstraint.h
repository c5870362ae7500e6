#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/RigConstraint.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Bends root-mid-tip (upper arm, forearm, hand) so the tip reaches the target, bending the
// middle joint toward the hint. Targets out of reach give a straight limb pointing at them.
// Target and hint come from transforms, or from SetTargetPose / SetHintPosition when those
// are unset.
class TwoBoneIKConstraint : public RigConstraint {
    GT_TYPE(TwoBoneIKConstraint, RigConstraint)
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;
    float targetPositionWeight = 1;
    float targetRotationWeight = 1;
    float hintWeight = 1;

    void SetTargetPose(const glm::vec3& position, const glm::quat& rotation);
    void SetHintPosition(const glm::vec3& position);
    void ClearPoses();
    void Solve() override;

private:
    bool hasTargetPose_ = false;
    bool hasHint_ = false;
    glm::vec3 targetPosition_{0};
    glm::quat targetRotation_{1, 0, 0, 0};
    glm::vec3 hintPosition_{0};
};

}  // namespace engine
