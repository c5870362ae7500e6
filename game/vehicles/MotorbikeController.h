#pragma once
#include <glm/gtc/quaternion.hpp>

#include "game/vehicles/VehicleController.h"

// A two-wheeler: answers IsBike and turns its handlebar model with the steering.
class MotorbikeController : public VehicleController {
    GT_TYPE(MotorbikeController, VehicleController)
public:
    // May be absent.
    engine::Ref<engine::Transform> HandleBar;
    glm::quat HandlebarAwakeRotation{1, 0, 0, 0};

    bool IsBike() const override { return true; }

protected:
    void Awake() override;
    void LateUpdate() override;
};
