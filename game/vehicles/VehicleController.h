#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IVehicleController.h"

namespace engine {
class RaycastVehicle;
class Rigidbody;
class Transform;
}  // namespace engine

// The game's layer over the engine's raycast vehicle on the same object: a simulation switch,
// a physics step others may run themselves, and the read-only driving view.
class VehicleController : public engine::Component, public IVehicleController {
    GT_TYPE(VehicleController, engine::Component)
public:
    float maxSpeedForward = 27.78f;
    float maxSteerAngle = 35.0f;
    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;
    float m_speed = 0;
    float m_steerAngle = 0;
    // Wheel models posed from the simulated wheels, in wheel order; entries may be empty.
    std::vector<engine::Ref<engine::Transform>> wheelModels;

    bool IsCarEnabled() const { return isCarEnabled_; }
    void ActiveVehicle(bool enable);
    // While held, the switch no longer makes the controller step itself: whoever holds it steps
    // the controller (a car stepped by both would get its forces twice).
    void HoldSelfStep(bool hold) { selfStepHeld_ = hold; }
    bool IsSelfStepHeld() const { return selfStepHeld_; }
    // One physics step with the inputs now in the fields, whether or not the switch is on.
    void ManualFixedUpdate();
    void ResetInput();

    bool IsBike() const override { return false; }
    float CurrentSpeed() const override { return m_speed; }
    float MaxSpeed() const override { return maxSpeedForward; }
    float SteerAngle() const override { return m_steerAngle; }
    float Acceleration() const override { return throttleInput > 0 ? throttleInput : 0; }
    float BrakeReverse() const override { return throttleInput < 0 ? throttleInput : 0; }
    float Horizontal() const override { return steerInput; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    engine::RaycastVehicle* Vehicle() const;

    bool isCarEnabled_ = false;
    bool selfStepHeld_ = false;
    engine::Ref<engine::RaycastVehicle> vehicle_;
    engine::Ref<engine::Rigidbody> rigidbody_;
};
