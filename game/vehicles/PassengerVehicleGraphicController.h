#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/VehicleAnimation.h"

class PassengerVehicleInteractive;

// One passenger door: the seat it serves and its shut and open poses.
struct VehicleDoorAnimation {
    GT_RECORD(VehicleDoorAnimation)
public:
    int SeatIndex = 0;
    engine::Ref<engine::Transform> _doorTransform;
    glm::vec3 _openEulerAngle{0}, _closeEulerAngle{0};
};

// Swings the door of the passenger seat whose door event arrives.
class PassengerVehicleGraphicController : public VehicleAnimation {
    GT_TYPE(PassengerVehicleGraphicController, VehicleAnimation)
public:
    std::vector<VehicleDoorAnimation> doors;
    float _targetTime = 0.8f;
    float _currentUpdateTime = 0;
    engine::Ref<PassengerVehicleInteractive> _vehicleInteractive;
    glm::vec3 _targetEulerAngle{0};
    float _currentDelta = 0;
    // Index into doors, -1 for none (a record cannot be held by handle).
    int currentDoor = -1;

    const VehicleDoorAnimation* CurrentDoor() const;

    void Entrance() override;
    void Exit() override;
    void UpdateProcess(float delta) override;
    void OnOpenDoor(int seatIndex);
    void OnCloseDoor(int seatIndex);
    // Opens seat 1's door, for trying the motion in a scene.
    void Test();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SelectDoor(int seatIndex);
};
