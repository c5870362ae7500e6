#pragma once
#include <functional>

class VehicleInteractive;

// Seats an NPC driver in a traffic car's seat. The pedestrian layer, which builds on this one,
// installs the lookup of its system when it loads.
class ITrafficDriverSeating {
public:
    virtual ~ITrafficDriverSeating() = default;
    virtual void OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) = 0;

    static inline std::function<ITrafficDriverSeating*()> Find;
    static ITrafficDriverSeating* Instance() { return Find ? Find() : nullptr; }
};
