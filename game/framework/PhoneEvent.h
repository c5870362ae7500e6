#pragma once
#include "engine/core/Event.h"

// The in-game phone's events.
class PhoneEvent {
public:
    // Distance in metres at which the owned vehicle is summoned.
    static engine::Event<float> OnCallVehicle;
    // Whether the phone's vehicle button may be used (the owned car was built).
    static engine::Event<bool> OnCallVehicleAvailable;
    static engine::Event<> OnPhoneOpen;
    static engine::Event<> OnPhoneClose;
    // The phone's navigation button.
    static engine::Event<> OnNavigationOpen;
    static engine::Event<> OnOpenShopWeapon;
    // The settings button was pressed (the HUD root opens the screen itself).
    static engine::Event<> OnOpenSetting;
    static engine::Event<> OnClickCloseButton;
    static engine::Event<> OnOpenLuckySpin;
};
