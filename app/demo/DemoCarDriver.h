#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace gridtown {

// Drives the RaycastVehicle on its object through the VehicleStandardInput beside it, from the
// Car rig's controls, while driving is set; parked (stop held) otherwise. Poses the wheel models.
class DemoCarDriver : public engine::Component {
    GT_TYPE(DemoCarDriver, engine::Component)
public:
    bool driving = false;
    // In the vehicle's wheel order; children of the car, so they follow its interpolated pose.
    std::vector<engine::Ref<engine::Transform>> wheelModels;

    // Puts the car back on its wheels where it stands, a little above the ground, at rest.
    void Recover();

protected:
    void Update() override;
    void LateUpdate() override;
};

}  // namespace gridtown
