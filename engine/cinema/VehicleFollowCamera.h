#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A chase camera for vehicles: while enabled it places the main camera behind and above its
// target each frame, after the brain, so it wins over the brain; the brain blends back in once it
// is disabled. Heading and height follow the target with damping (per second; 0 snaps). A missing
// target holds the camera where it is. The most recently enabled one drives when several are.
class VehicleFollowCamera : public Component {
    GT_TYPE(VehicleFollowCamera, Component)
public:
    Ref<Transform> target;
    float distance = 6;
    float height = 2.5f;
    float damping = 2;          // of the height
    float rotationDamping = 3;  // of the heading
    float lookAtHeight = 1;     // aim this far above the target's pivot

    uint64_t ActivationStamp() const { return stamp_; }
    // Run by the cinema system once a frame while this one drives.
    void Drive(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t stamp_ = 0;
    bool primed_ = false;
    float yaw_ = 0;
    float height_ = 0;
};

}  // namespace engine
