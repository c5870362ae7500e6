/*
 * Feeds a motorbike rider's limb rig with grip and foot points and tilts the seat. Start hooks the
 * seat's driver events and finds the bike's controller; the driver event picks the rig below the
 * driver object, and the release event clears it. While a rig and a controller are both present,
 * each Update hands over four target and hint points and then sets the seat's local rotation from
 * steering and braking. LimbTargets is the one place that chooses the points, so the live path and
 * ComputeLimbGoals agree on them.
 */
#include "game/vehicles/MotorbikeGraphicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterEntityControlGraphic.h"
#include "game/framework/entity/IVehicleController.h"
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
// A missing target leaves the goal at the world origin with no rotation, and a missing hint leaves
// the hint at the origin.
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
    // ControllerFrom returns the interface and, through owner, the component behind it.
    // UpdateProcess tests both before it uses the raw interface pointer.
    engine::Component* owner = nullptr;
    _bikeController = vehicle_lookup::ControllerFrom(&GetTransform(), &owner);
    bikeControllerComponent = owner;
}

void MotorbikeGraphicController::OnDestroy() {
    // Takes off the same two handlers that Start added, so the seat's events cannot call into this
    // component once it is gone.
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

std::array<MotorbikeGraphicController::LimbPoints, 4> MotorbikeGraphicController::LimbTargets(
    const IVehicleController& bike) const {
    std::array<LimbPoints, 4> points;
    points[static_cast<int>(FREE_RIG::LEFT_HAND)] = {LeftHandTarget.Get(), LeftHandHint.Get()};
    points[static_cast<int>(FREE_RIG::RIGHT_HAND)] = {RightHandTarget.Get(), RightHandHint.Get()};
    // Only the target changes with speed; the hint stays LeftLegHint. At speed 1.5 the foot goes
    // to footRestPoint, at exactly 2.0 it is back on LeftLegTarget.
    engine::Transform* leftFoot =
        bike.CurrentSpeed() < kFootRestSpeed ? footRestPoint.Get() : LeftLegTarget.Get();
    points[static_cast<int>(FREE_RIG::LEFT_FOOT)] = {leftFoot, LeftLegHint.Get()};
    points[static_cast<int>(FREE_RIG::RIGHT_FOOT)] = {RightLegTarget.Get(), RightLegHint.Get()};
    return points;
}

std::array<MotorbikeGraphicController::LimbGoal, 4> MotorbikeGraphicController::ComputeLimbGoals(
    const IVehicleController& bike) const {
    std::array<LimbGoal, 4> goals;
    const std::array<LimbPoints, 4> points = LimbTargets(bike);
    for (size_t i = 0; i < points.size(); ++i) goals[i] = Goal(points[i].target, points[i].hint);
    return goals;
}

// With a steer angle of 20 and the brake at 0.5, z is 20 / 5 + 3 = 7, giving (5, 0, 7). The extra
// 3 degrees come in at once when the brake reaches 0.1 and do not grow with it; the 5 about X are
// constant.
glm::vec3 MotorbikeGraphicController::SeatLean(const IVehicleController& bike) {
    float z = bike.SteerAngle() / 5.0f;
    if (bike.BrakeReverse() >= 0.1f) z += 3.0f;
    return glm::vec3(5.0f, 0.0f, z);
}

void MotorbikeGraphicController::UpdateProcess(float) {
    CharacterEntityControlGraphic* rig = _targetRigController.Get();
    // Returning here also skips the seat, which keeps its last lean once the rider has let go.
    if (!rig || !_bikeController || !bikeControllerComponent) return;
    // The rig reads the points when it solves: by then the body's physics smoothing and the
    // handlebar's steering have moved them for this frame, so the hands do not trail the grips.
    const std::array<LimbPoints, 4> points = LimbTargets(*_bikeController);
    // The cast undoes the indexing in LimbTargets, so the four FREE_RIG limb values must stay 0 to
    // 3.
    for (int limb = 0; limb < 4; ++limb)
        rig->FollowFreeRigTarget(static_cast<FREE_RIG>(limb), points[limb].target, points[limb].hint);
    if (engine::Transform* sit = sitPoint.Get())
        sit->SetLocalRotation(engine::math::FromEulerDegrees(SeatLean(*_bikeController)));
}
