#pragma once

class VehicleInteractive;

// Seats an NPC driver in a traffic car's seat. The pedestrian layer, which builds on this one,
// registers its system here while it exists.
class ITrafficDriverSeating {
public:
    virtual ~ITrafficDriverSeating() = default;
    virtual void OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) = 0;

    static ITrafficDriverSeating* Instance() { return instance_; }
    static void Register(ITrafficDriverSeating* seating) { instance_ = seating; }
    static void Unregister(ITrafficDriverSeating* seating) {
        if (instance_ == seating) instance_ = nullptr;
    }

private:
    static inline ITrafficDriverSeating* instance_ = nullptr;
};
