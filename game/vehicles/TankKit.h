#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IVehicleController.h"

namespace engine {
class Transform;
class VehicleStandardInput;
}  // namespace engine

// The tank kit: switched off in the template and switched on by the tank seat when the player
// takes it. Drive feeds the tank's standard input from the driving axes; aim turns the turret;
// fire is the cannon: a shell along the barrel that bursts where it lands.
class TankDriveControl : public engine::Component, public IVehicleController {
    GT_TYPE(TankDriveControl, engine::Component)
public:
    std::string steeringAxis = "Steering";
    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";

    // The tank's view for the rest of the game (the frame trace's speed), from its raycast vehicle.
    bool IsBike() const override { return false; }
    float CurrentSpeed() const override;
    float MaxSpeed() const override;
    float SteerAngle() const override;
    float Acceleration() const override;
    float BrakeReverse() const override;
    float Horizontal() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

class TankAimControl : public engine::Component {
    GT_TYPE(TankAimControl, engine::Component)
public:
    engine::Ref<engine::Transform> turret;
    // Degrees per second at full input.
    float turnSpeed = 45;
    // Read each frame when set; otherwise whoever drives the turret writes aimInput.
    std::string aimAxis = "TurretAim";
    float aimInput = 0;

protected:
    void Update() override;
};

class TankFireControl : public engine::Component {
    GT_TYPE(TankFireControl, engine::Component)
public:
    float reloadTime = 2;
    std::string fireKey = "CannonFire";
    // The shell leaves here, along its forward; the tank itself without one.
    engine::Ref<engine::Transform> muzzle;
    float range = 150;
    float damage = 400;
    float radius = 6;
    float explosionForce = 10;
    uint32_t layerMask = 0xFFFFFFFFu;
    std::string explosionfxId = "EXPLOSION";
    std::string soundId = "explosion";
    // Where a shell burst.
    engine::Event<const glm::vec3&> OnShellExploded;

    // True when a shot left the barrel (enabled and loaded).
    bool Fire();
    float Reload() const { return reload_; }

protected:
    void Update() override;

private:
    glm::vec3 ShellImpact() const;
    void Explode(const glm::vec3& at);

    float reload_ = 0;
};
