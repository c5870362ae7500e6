#pragma once
#include "engine/core/Component.h"
#include "game/ui/ButtonUI.h"

// The in-game phone's vehicle button (until the phone menu is built, it sits on the HUD): calls
// the player's own car 5 m ahead, usable once the car exists.
class PhoneModuleUI : public engine::Component {
    GT_TYPE(PhoneModuleUI, engine::Component)
public:
    static constexpr float kCallRange = 5.0f;
    // The desktop key that presses the vehicle button.
    static constexpr const char* kCallKey = "CallCar";

    ButtonUI TankBtn;

    void OnCallVehicleAvailable(bool available);

protected:
    void Awake() override;
    void Update() override;
};
