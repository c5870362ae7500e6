#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/DependentProfile.h"
#include "game/characters/IInput.h"

class Entity;

// The driving source: serves every vehicle, shows the control set of the vehicle's kind while
// it is the current source.
class VehicleInput : public engine::Component, public IInput, public IVehicleInput {
    GT_TYPE(VehicleInput, engine::Component)
public:
    DependentProfile TankProfile;
    DependentProfile CarProfile;
    DependentProfile MotorbikeProfile;
    // The driving controller on this object; the vehicle subsystem's type.
    engine::Ref<engine::Component> playerCarController;
    std::string rig = "Car";
    std::string specialActionKey = "SpecialAction";
    std::string exitKey = "ExitVehicle";
    std::string steeringAxis = "Steering";
    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";
    std::string handbrakeAxis = "Handbrake";

    // The vehicle subsystem's part of a switch to CAR with an entity: retarget the camera and the
    // driving controller and show a profile. Unset until that subsystem installs it.
    static inline std::function<void(VehicleInput&, Entity&)> TargetVehicle;

    EntityInput EntityType() const override { return EntityInput::CAR; }
    bool SpecialAction() const override;
    bool Exit() const override;

    // The touch layer's driving values, clamped to their ranges (a non-finite value reads 0).
    float Steering() const;   // -1..1
    float Throttle() const;   // 0..1
    float Brake() const;      // 0..1
    float Handbrake() const;  // 0..1
    // One signed demand for the vehicle: forward throttle less brake, -1..1. Negative brakes
    // while rolling forward, then reverses.
    float DriveThrottle() const;

    engine::Component* Controller() const { return playerCarController.Get(); }
    engine::Component* GetPlayerCarController() const { return playerCarController.Get(); }

    void OnInputSwitch(EntityInput kind, Entity* entity);

protected:
    void Start() override;
};
