/*
 * Aims a camera at its look-at target by changing only the rotation; the position passed in is
 * left alone.
 */
#include "engine/cinema/FixedCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(FixedCamera, "FixedCamera") {
    t.Field("lookAtOffset", &FixedCamera::lookAtOffset);
}

void FixedCamera::ComputePose(float, bool, glm::vec3& position, glm::quat& rotation) {
    if (Transform* l = lookAt.Get()) {
        const glm::vec3 aim = l->GetPosition() + lookAtOffset - position;
        // A target practically at the camera gives no direction, so the rotation passed in stays.
        if (math::SqrMagnitude(aim) > 1e-8f) rotation = math::LookRotation(aim);
    }
}

}  // namespace engine
