/*
 * Swings one car door at a time towards an open or shut pose. Start finds the seats component,
 * from the parent upwards first and then on this object, and listens to its door events. An event
 * carries a seat index: SelectDoor looks up its entry in doors, then Entrance or Exit sets the
 * goal angle, resets the blend and starts a countdown of the owner's interact time. Update moves
 * the door until that countdown ends.
 */
#include "game/vehicles/PassengerVehicleGraphicController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/vehicles/PassengerVehicleInteractive.h"

GT_DEFINE_TYPE(VehicleDoorAnimation, "VehicleDoorAnimation") {
    t.Field("SeatIndex", &VehicleDoorAnimation::SeatIndex)
        .Field("_doorTransform", &VehicleDoorAnimation::_doorTransform)
        .Field("_openEulerAngle", &VehicleDoorAnimation::_openEulerAngle)
        .Field("_closeEulerAngle", &VehicleDoorAnimation::_closeEulerAngle);
}

GT_DEFINE_TYPE(PassengerVehicleGraphicController, "PassengerVehicleGraphicController") {
    t.Field("doors", &PassengerVehicleGraphicController::doors)
        .Field("_targetTime", &PassengerVehicleGraphicController::_targetTime);
}

void PassengerVehicleGraphicController::Start() {
    engine::Transform* parent = GetTransform().GetParent();
    PassengerVehicleInteractive* owner =
        parent ? parent->GetGameObject().GetComponentInParent<PassengerVehicleInteractive>(true) : nullptr;
    if (!owner) owner = GetComponent<PassengerVehicleInteractive>();
    _vehicleInteractive = owner;
    if (!owner) return;
    owner->OnOpenDoorEvt.Add(this, &PassengerVehicleGraphicController::OnOpenDoor);
    owner->OnCloseDoorEvt.Add(this, &PassengerVehicleGraphicController::OnCloseDoor);
}

void PassengerVehicleGraphicController::OnDestroy() {
    if (PassengerVehicleInteractive* owner = _vehicleInteractive.Get()) {
        owner->OnOpenDoorEvt.Remove(this, &PassengerVehicleGraphicController::OnOpenDoor);
        owner->OnCloseDoorEvt.Remove(this, &PassengerVehicleGraphicController::OnCloseDoor);
    }
}

// The bounds check covers -1, the value before a door is first selected, and a doors list that has
// become shorter than the stored index. The result points into doors, so it must not be kept
// across a change to that vector.
const VehicleDoorAnimation* PassengerVehicleGraphicController::CurrentDoor() const {
    return currentDoor >= 0 && currentDoor < static_cast<int>(doors.size()) ? &doors[currentDoor] : nullptr;
}

void PassengerVehicleGraphicController::SelectDoor(int seatIndex) {
    _currentUpdateTime = 0;
    for (int i = 0; i < static_cast<int>(doors.size()); ++i)
        if (doors[i].SeatIndex == seatIndex) currentDoor = i;  // the last match wins
}

void PassengerVehicleGraphicController::OnOpenDoor(int seatIndex) {
    SelectDoor(seatIndex);
    Entrance();
}

void PassengerVehicleGraphicController::OnCloseDoor(int seatIndex) {
    SelectDoor(seatIndex);
    Exit();
}

void PassengerVehicleGraphicController::Test() {
    OnOpenDoor(1);
}

void PassengerVehicleGraphicController::Entrance() {
    const VehicleDoorAnimation* door = CurrentDoor();
    if (!door) return;
    PassengerVehicleInteractive* owner = _vehicleInteractive.Get();
    // With no owner or an interact time of 0 the countdown is already over, and UpdateProcess
    // returns before it moves the door.
    _currentUpdateTime = owner ? owner->InteractTime() : 0;
    _targetEulerAngle = door->_openEulerAngle;
    _currentDelta = 0;
}

void PassengerVehicleGraphicController::Exit() {
    const VehicleDoorAnimation* door = CurrentDoor();
    if (!door) return;
    PassengerVehicleInteractive* owner = _vehicleInteractive.Get();
    _currentUpdateTime = owner ? owner->InteractTime() : 0;
    _targetEulerAngle = door->_closeEulerAngle;
    _currentDelta = 0;
}

void PassengerVehicleGraphicController::Update() {
    if (!_vehicleInteractive) return;
    UpdateProcess(engine::Time::DeltaTime());
}

void PassengerVehicleGraphicController::UpdateProcess(float delta) {
    const VehicleDoorAnimation* door = CurrentDoor();
    if (!door) return;
    if (_currentUpdateTime <= 0) {
        _currentUpdateTime = 0;
        return;
    }
    _currentUpdateTime -= delta;
    // The countdown decides how long the door moves, this factor how strongly it is pulled to the
    // goal. A _targetTime of 0 or less gets there in a single step.
    _currentDelta += _targetTime > 0 ? delta / _targetTime : 1;
    if (engine::Transform* t = door->_doorTransform.Get()) {
        const glm::quat goal = engine::math::FromEulerDegrees(_targetEulerAngle);
        // Each blend starts from the rotation reached so far, not from the pose at the start. With
        // _targetTime 0.8 and frames of 0.08 s the factors are 0.1, 0.2, 0.3, leaving roughly 0.9,
        // 0.72 and 0.504 of the gap. The goal is met when the factor reaches 1, so the interact
        // time has to last at least _targetTime.
        t->SetLocalRotation(
            engine::math::Lerp(t->GetLocalRotation(), goal, std::clamp(_currentDelta, 0.0f, 1.0f)));
    }
}
