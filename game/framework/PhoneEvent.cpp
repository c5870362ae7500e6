/*
 * Gives the phone's static events their single definition. They have no shared clear, so a scene
 * change alone does not empty them here.
 */
#include "game/framework/PhoneEvent.h"

engine::Event<float> PhoneEvent::OnCallVehicle;
engine::Event<bool> PhoneEvent::OnCallVehicleAvailable;
engine::Event<> PhoneEvent::OnPhoneOpen;
engine::Event<> PhoneEvent::OnPhoneClose;
engine::Event<> PhoneEvent::OnNavigationOpen;
engine::Event<> PhoneEvent::OnOpenShopWeapon;
engine::Event<> PhoneEvent::OnOpenSetting;
engine::Event<> PhoneEvent::OnClickCloseButton;
engine::Event<> PhoneEvent::OnOpenLuckySpin;
