#pragma once
#include <glm/vec3.hpp>

#include "engine/cinema/VirtualCameraBase.h"

namespace engine {

// Keeps an offset from its follow target and turns to face its look-at target. With neither it
// stays wherever its transform is.
class VirtualCamera : public VirtualCameraBase {
    GT_TYPE(VirtualCamera, VirtualCameraBase)
public:
    glm::vec3 followOffset{0, 2, -6};
    // The offset turns with the follow target instead of staying in world axes.
    bool bindToTargetRotation = false;
    float followDamping = 0;  // smooth time in seconds; 0 sticks to the target
    glm::vec3 lookAtOffset{0};
    float aimDamping = 0;  // seconds; 0 aims at once

protected:
    void ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) override;

private:
    glm::vec3 velocity_{0};
};

}  // namespace engine
