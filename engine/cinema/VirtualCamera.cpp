/*
 * Works out a pose in two steps, position from the follow target and then rotation towards the
 * look-at target. The aim starts from the position just computed, so the order of the two blocks
 * matters.
 */
#include "engine/cinema/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(VirtualCamera, "VirtualCamera") {
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("bindToTargetRotation", &VirtualCamera::bindToTargetRotation);
    t.Field("followDamping", &VirtualCamera::followDamping);
    t.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    t.Field("aimDamping", &VirtualCamera::aimDamping);
}

void VirtualCamera::ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) {
    if (Transform* f = follow.Get()) {
        const glm::vec3 offset = bindToTargetRotation ? f->GetRotation() * followOffset : followOffset;
        const glm::vec3 desired = f->GetPosition() + offset;
        if (snap || !(followDamping > 0)) {
            position = desired;
            // Drops the speed SmoothDamp carries between frames, so damping after a jump starts
            // from rest.
            velocity_ = glm::vec3(0);
        } else {
            position = math::SmoothDamp(position, desired, velocity_, followDamping,
                                        std::numeric_limits<float>::infinity(), deltaTime);
        }
    }
    if (Transform* l = lookAt.Get()) {
        const glm::vec3 aim = l->GetPosition() + lookAtOffset - position;
        if (math::SqrMagnitude(aim) > 1e-8f) {
            const glm::quat desired = math::LookRotation(aim);
            // aimDamping is a time constant: after that many seconds about 63% of the turn is
            // done. The negated test also sends NaN to the undamped branch.
            if (snap || !(aimDamping > 0))
                rotation = desired;
            else
                rotation = math::Slerp(rotation, desired, 1.0f - std::exp(-deltaTime / aimDamping));
        }
    }
}

}  // namespace engine
