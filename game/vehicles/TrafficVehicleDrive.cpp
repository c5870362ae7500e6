/*
 * Answers the vehicle controller queries by asking the traffic system for this object's drive
 * state on each call, keeping no copy of its own.
 */
#include "game/vehicles/TrafficVehicleDrive.h"

#include "engine/traffic/TrafficSystem.h"

GT_DEFINE_TYPE(TrafficVehicleDrive, "TrafficVehicleDrive") {}

namespace {
// Without a traffic system a default Drive stands in, so callers need no null check.
engine::TrafficSystem::Drive DriveOf(const engine::Component& c) {
    const engine::TrafficSystem* traffic = engine::TrafficSystem::Instance();
    return traffic ? traffic->GetDrive(&c.GetGameObject()) : engine::TrafficSystem::Drive{};
}
}  // namespace

float TrafficVehicleDrive::CurrentSpeed() const {
    return DriveOf(*this).speed;
}

float TrafficVehicleDrive::MaxSpeed() const {
    return DriveOf(*this).maxSpeed;
}

float TrafficVehicleDrive::Acceleration() const {
    return DriveOf(*this).throttle;
}

float TrafficVehicleDrive::BrakeReverse() const {
    // Reported as a negative amount: a brake of 0.4 reads as -0.4.
    return -DriveOf(*this).brake;
}
