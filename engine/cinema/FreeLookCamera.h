#pragma once
#include <cstdint>

#include "engine/cinema/AxisState.h"
#include "engine/cinema/CinemaSeams.h"
#include "engine/cinema/VirtualCameraBase.h"

namespace engine {

// Orbits its follow target. The horizontal axis is the heading in degrees (0 puts the camera on
// the target's -Z side, looking along +Z); the vertical axis runs 0..1 from the bottom rig through
// the middle rig (0.5) to the top rig. The view aims at the look-at target (the follow target when
// none). A sphere cast from the target toward the camera pulls it in front of whatever is in the
// way; it eases back out once the way is clear.
class FreeLookCamera : public VirtualCameraBase {
    GT_TYPE(FreeLookCamera, VirtualCameraBase)
public:
    FreeLookCamera();

    AxisState xAxis;
    AxisState yAxis;
    Orbit topRig{4.5f, 1.75f};
    Orbit middleRig{2.5f, 3.0f};
    Orbit bottomRig{0.4f, 1.3f};
    glm::vec3 lookAtOffset{0};

    bool collide = true;
    float collisionRadius = 0.2f;
    uint32_t collideAgainst = ~(1u << 2);  // all but "Ignore Raycast"
    float minimumDistanceFromTarget = 0.2f;
    float collisionReturnTime = 0.3f;  // seconds to ease back out after a pull-in

    // This camera's own cast; empty uses CinemaPhysics::DefaultCast().
    void SetCast(CameraCast cast) { cast_ = std::move(cast); }

    // The rig (height above the target, distance out) at a vertical axis value.
    Orbit RigAt(float y) const;
    // The camera's distance from the target after the last pull-in.
    float CurrentDistance() const { return distance_; }

protected:
    void ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) override;

private:
    CameraCast cast_;
    float distance_ = 0;
    float pullIn_ = 0;
    float pullInVelocity_ = 0;
};

}  // namespace engine
