#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// On the main camera: adds the shake of the impulses in flight to the camera's pose each frame,
// after the brain and any vehicle follow camera have placed it. The offset of the previous frame
// is taken back first when nothing else moved the camera since, so shakes never pile up.
class ImpulseListener : public Component {
    GT_TYPE(ImpulseListener, Component)
public:
    float gain = 1;
    uint32_t channelMask = 0xFFFFFFFFu;
    bool useRotation = true;

    // The shake added this frame.
    glm::vec3 PositionOffset() const { return offset_; }
    glm::vec3 RotationOffset() const { return rotationOffset_; }  // Euler degrees
    // Run by the cinema system once a frame.
    void ApplyShake();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restore();

    glm::vec3 offset_{0};
    glm::vec3 rotationOffset_{0};
    bool applied_ = false;
    glm::vec3 basePosition_{0};
    glm::quat baseRotation_{1, 0, 0, 0};
    glm::vec3 shakenPosition_{0};
    glm::quat shakenRotation_{1, 0, 0, 0};
};

}  // namespace engine
