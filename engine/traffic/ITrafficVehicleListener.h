#pragma once

namespace engine {

// Implemented by a component of a traffic car's template. The traffic layer calls Initialize once
// when it makes the car for its pool, never when it reuses it.
class ITrafficVehicleListener {
public:
    virtual ~ITrafficVehicleListener() = default;
    virtual void Initialize() = 0;
    // A wrecked car stops where it is.
    virtual bool IsWrecked() const { return false; }
};

}  // namespace engine
