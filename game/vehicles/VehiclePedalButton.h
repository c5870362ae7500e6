#pragma once
#include <string>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

// An on-screen pedal: holds a touch-controls axis (throttle, brake, handbrake) at `value` while
// a pointer presses it and lets it go to 0 on release or when hidden.
class VehiclePedalButton : public engine::UIBehaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
    GT_TYPE(VehiclePedalButton, engine::UIBehaviour)
public:
    std::string axisName = "Throttle";
    float value = 1;

    bool IsHeld() const { return pressed_ > 0; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    int pressed_ = 0;
};
