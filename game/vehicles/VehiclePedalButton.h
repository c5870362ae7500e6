#pragma once
#include <string>

#include "engine/ui/TouchButton.h"

// An on-screen pedal: holds a touch-controls axis (throttle, brake, handbrake) at `value` while
// a pointer presses it and lets it go to 0 on release or when hidden.
class VehiclePedalButton : public engine::TouchButton {
    GT_TYPE(VehiclePedalButton, engine::TouchButton)
public:
    std::string axisName = "Throttle";
    float value = 1;

protected:
    void Hold(bool held) override;
};
