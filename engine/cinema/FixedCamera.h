#pragma once
#include <glm/vec3.hpp>

#include "engine/cinema/VirtualCameraBase.h"

namespace engine {

// Stays where its transform is; turns toward its look-at target when it has one. Follow is not
// used.
class FixedCamera : public VirtualCameraBase {
    GT_TYPE(FixedCamera, VirtualCameraBase)
public:
    glm::vec3 lookAtOffset{0};

protected:
    void ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) override;
};

}  // namespace engine
