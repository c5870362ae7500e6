#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VehicleInteractive;

// Replays the siren at a fixed interval while the police car has a driver.
class PoliceVehicleSirenAudioController : public engine::Component {
    GT_TYPE(PoliceVehicleSirenAudioController, engine::Component)
public:
    std::string sirenSoundKey;
    float range = 0;
    float minRdPitch = 1, maxRdPitch = 1;
    float baseInterval = 0;
    float randomInterval = 0;
    double nextAudioTimer = 0;
    engine::Ref<VehicleInteractive> vi;

    // True when the siren played in this step.
    bool Step(double now);

protected:
    void Awake() override;
    void FixedUpdate() override { Step(FixedNow()); }

private:
    static double FixedNow();
};
