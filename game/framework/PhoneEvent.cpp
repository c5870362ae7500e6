#include "game/framework/PhoneEvent.h"

engine::Event<float> PhoneEvent::OnCallVehicle;
engine::Event<bool> PhoneEvent::OnCallVehicleAvailable;
engine::Event<> PhoneEvent::OnPhoneOpen;
engine::Event<> PhoneEvent::OnPhoneClose;
engine::Event<> PhoneEvent::OnNavigationOpen;
