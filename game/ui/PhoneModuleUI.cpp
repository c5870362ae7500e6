#include "game/ui/PhoneModuleUI.h"

#include "engine/input/TouchControls.h"
#include "game/framework/PhoneEvent.h"

GT_DEFINE_TYPE(PhoneModuleUI, "PhoneModuleUI") {
    t.Field("TankBtn", &PhoneModuleUI::TankBtn);
}

void PhoneModuleUI::Awake() {
    TankBtn.ClickButton([] { PhoneEvent::OnCallVehicle.Raise(kCallRange); });
    PhoneEvent::OnCallVehicleAvailable.AddOnce(this, &PhoneModuleUI::OnCallVehicleAvailable);
}

void PhoneModuleUI::OnCallVehicleAvailable(bool available) {
    if (engine::Button* button = TankBtn.button.Get()) button->SetInteractable(available);
}

void PhoneModuleUI::Update() {
    if (!engine::TouchControls::GetKeyDown(kCallKey)) return;
    if (engine::Button* button = TankBtn.button.Get()) button->Press();
}
