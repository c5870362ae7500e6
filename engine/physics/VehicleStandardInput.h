#pragma once
#include "engine/core/Component.h"

namespace engine {

class RaycastVehicle;

// Feeds a RaycastVehicle on the same object from the input values the game writes each frame.
// While stop is set it holds the vehicle: steer 0, throttle 0, brake 1, handbrake 1.
class VehicleStandardInput : public Component {
    GT_TYPE(VehicleStandardInput, Component)
public:
    float steerInput = 0;      // -1..1
    float throttleInput = 0;   // -1..1
    float brakeInput = 0;      // 0..1
    float handbrakeInput = 0;  // 0..1
    bool stop = false;

    // Writes the inputs into the vehicle now (FixedUpdate does it every step).
    void Apply();

protected:
    void FixedUpdate() override;
};

}  // namespace engine
