#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class VehicleStandardInput;
}  // namespace engine

// The tank kit: switched off in the template and switched on by the tank seat when the player
// takes it. Drive hands the tank to the standard input; aim turns the turret with the steering;
// fire is the cannon's trigger.
class TankDriveControl : public engine::Component {
    GT_TYPE(TankDriveControl, engine::Component)
protected:
    void OnEnable() override;
    void OnDisable() override;
};

class TankAimControl : public engine::Component {
    GT_TYPE(TankAimControl, engine::Component)
public:
    engine::Ref<engine::Transform> turret;
    // Degrees per second at full steering.
    float turnSpeed = 45;
    float aimInput = 0;

protected:
    void Update() override;
};

class TankFireControl : public engine::Component {
    GT_TYPE(TankFireControl, engine::Component)
public:
    float reloadTime = 2;
    // True when a shot left the barrel.
    bool Fire();

protected:
    void Update() override;

private:
    float reload_ = 0;
};
