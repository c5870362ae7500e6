#include "game/vehicles/MotorbikeGraphicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterEntityControlGraphic.h"
#include "game/framework/IVehicleController.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleLookup.h"

GT_DEFINE_TYPE(MotorbikeGraphicController, "MotorbikeGraphicController") {
    t.Field("LeftHandTarget", &MotorbikeGraphicController::LeftHandTarget)
        .Field("LeftHandHint", &MotorbikeGraphicController::LeftHandHint)
        .Field("RightHandTarget", &MotorbikeGraphicController::RightHandTarget)
        .Field("RightHandHint", &MotorbikeGraphicController::RightHandHint)
        .Field("RightLegTarget", &MotorbikeGraphicController::RightLegTarget)
        .Field("RightLegHint", &MotorbikeGraphicController::RightLegHint)
        .Field("LeftLegTarget", &MotorbikeGraphicController::LeftLegTarget)
        .Field("LeftLegHint", &MotorbikeGraphicController::LeftLegHint)
        .Field("sitPoint", &MotorbikeGraphicController::sitPoint)
        .Field("footRestPoint", &MotorbikeGraphicController::footRestPoint);
}

namespace {
MotorbikeGraphicController::LimbGoal Goal(engine::Transform* target, engine::Transform* hint) {
    MotorbikeGraphicController::LimbGoal g;
    if (target) {
        g.position = target->GetPosition();
        g.rotation = target->GetRotation();
    }
    if (hint) g.hint = hint->GetPosition();
    return g;
}
}  // namespace

void MotorbikeGraphicController::Start() {
    vehicleInteractive = vehicle_lookup::InParents<VehicleInteractive>(*this);
    if (VehicleInteractive* seat = vehicleInteractive.Get()) {
        seat->OnSetDriverEntityEvt.Add(this, &MotorbikeGraphicController::OnSetDriverEntity);
        seat->OnReleaseControlEvt.Add(this, &MotorbikeGraphicController::OnReleaseControl);
    }
    engine::Component* owner = nullptr;
    _bikeController = vehicle_lookup::ControllerFrom(&GetTransform(), &owner);
    bikeControllerComponent = owner;
}

void MotorbikeGraphicController::OnDestroy() {
    if (VehicleInteractive* seat = vehicleInteractive.Get()) {
        seat->OnSetDriverEntityEvt.Remove(this, &MotorbikeGraphicController::OnSetDriverEntity);
        seat->OnReleaseControlEvt.Remove(this, &MotorbikeGraphicController::OnReleaseControl);
    }
}

void MotorbikeGraphicController::OnSetDriverEntity(engine::GameObject* driver) {
    // The rig sits on the rider's graphic, below the object that carries the logic.
    _targetRigController =
        driver ? driver->GetComponentInChildren<CharacterEntityControlGraphic>(true) : nullptr;
}

void MotorbikeGraphicController::Update() {
    UpdateProcess(engine::Time::DeltaTime());
}

std::array<MotorbikeGraphicController::LimbGoal, 4> MotorbikeGraphicController::ComputeLimbGoals(
    const IVehicleController& bike) const {
    std::array<LimbGoal, 4> goals;
    goals[static_cast<int>(FREE_RIG::LEFT_HAND)] = Goal(LeftHandTarget.Get(), LeftHandHint.Get());
    goals[static_cast<int>(FREE_RIG::RIGHT_HAND)] = Goal(RightHandTarget.Get(), RightHandHint.Get());
    engine::Transform* leftFoot =
        bike.CurrentSpeed() < kFootRestSpeed ? footRestPoint.Get() : LeftLegTarget.Get();
    goals[static_cast<int>(FREE_RIG::LEFT_FOOT)] = Goal(leftFoot, LeftLegHint.Get());
    goals[static_cast<int>(FREE_RIG::RIGHT_FOOT)] = Goal(RightLegTarget.Get(), RightLegHint.Get());
    return goals;
}

glm::vec3 MotorbikeGraphicController::SeatLean(const IVehicleController& bike) {
    float z = bike.SteerAngle() / 5.0f;
    if (bike.BrakeReverse() >= 0.1f) z += 3.0f;
    return glm::vec3(5.0f, 0.0f, z);
}

void MotorbikeGraphicController::UpdateProcess(float) {
    CharacterEntityControlGraphic* rig = _targetRigController.Get();
    if (!rig || !_bikeController || !bikeControllerComponent) return;
    const std::array<LimbGoal, 4> goals = ComputeLimbGoals(*_bikeController);
    for (int limb = 0; limb < 4; ++limb)
        rig->UpdateFreeRigPosition(static_cast<FREE_RIG>(limb), goals[limb].position, goals[limb].rotation,
                                   goals[limb].hint);
    if (engine::Transform* sit = sitPoint.Get())
        sit->SetLocalRotation(engine::math::FromEulerDegrees(SeatLean(*_bikeController)));
}
