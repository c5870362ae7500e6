#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class VehicleInteractive;

// A non-player driver that a vehicle seat can hold and throw out.
class InteractiveDriver : public engine::Component {
    GT_TYPE(InteractiveDriver, engine::Component)
public:
    bool IsDriving() const { return isDriving_; }
    void SetIsDriving(bool value) { isDriving_ = value; }

    virtual int DriverID() const = 0;
    // Thrown out along direction; nextDriverId takes the seat.
    virtual void OnReleaseDriver(const glm::vec3& direction, int nextDriverId) = 0;
    virtual void OnSetDriverToVehicle(VehicleInteractive* vehicleInteractive) = 0;

private:
    bool isDriving_ = false;
};
