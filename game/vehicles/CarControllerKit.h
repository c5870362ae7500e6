#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/IVehicleCrashSource.h"
#include "game/framework/entity/IVehicleController.h"

// Small stand-ins for the car-controller kit that some cars and bikes carry: a car with a
// control block, a bike with a crash notice, and a damage component that reports impacts.

class KitCarController : public engine::Component, public IVehicleController {
    GT_TYPE(KitCarController, engine::Component)
public:
    // Set on a crash; cleared when a driver takes the seat.
    bool ControlBlocked = false;

    bool IsBike() const override { return false; }
    // Along the body's forward axis; 0 without a rigid body.
    float CurrentSpeed() const override;
    float MaxSpeed() const override { return 0; }
    // The kit has no such values; they read 0 rather than fail.
    float SteerAngle() const override { return 0; }
    float Acceleration() const override { return 0; }
    float BrakeReverse() const override { return 0; }
    float Horizontal() const override { return 0; }
};

class KitBikeController : public engine::Component, public IVehicleCrashSource {
    GT_TYPE(KitBikeController, engine::Component)
public:
    float crashForce = 25.0f;  // the push a crash gives the rider's ragdoll
    engine::Event<> OnCrashEvt;
    void Crash() { OnCrashEvt.Raise(); }

    engine::Event<>& CrashEvt() override { return OnCrashEvt; }
    bool IsBike() const override { return true; }
    float CrashForce() const override { return crashForce; }
};

// Turns contacts into damage notices: point, force (the velocity change the contact made),
// surface normal and the kit's mass factor.
class KitVehicleDamage : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(KitVehicleDamage, engine::Component)
public:
    float massFactor = 1;
    engine::Event<glm::vec3, glm::vec3, glm::vec3, float> OnDamage;

    void ReportDamage(const glm::vec3& point, const glm::vec3& force, const glm::vec3& normal, float mass) {
        OnDamage.Raise(point, force, normal, mass);
    }
    void OnCollisionEnter(const engine::Collision& collision) override;
};
