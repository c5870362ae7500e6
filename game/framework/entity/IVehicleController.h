#pragma once

// The read-only driving view of a vehicle, whatever simulation drives it.
class IVehicleController {
public:
    virtual ~IVehicleController() = default;

    virtual bool IsBike() const = 0;
    // Signed speed along the vehicle's forward axis, m/s; negative rolling backwards.
    virtual float CurrentSpeed() const = 0;
    virtual float MaxSpeed() const = 0;
    // Degrees.
    virtual float SteerAngle() const = 0;
    // Forward throttle, 0..1.
    virtual float Acceleration() const = 0;
    // Brake or reverse demand, -1..0.
    virtual float BrakeReverse() const = 0;
    virtual float Horizontal() const = 0;
};
