#include "game/vehicles/VehiclePedalButton.h"

#include "engine/input/TouchControls.h"

GT_DEFINE_TYPE(VehiclePedalButton, "VehiclePedalButton") {
    t.Field("axisName", &VehiclePedalButton::axisName).Field("value", &VehiclePedalButton::value);
}

void VehiclePedalButton::OnPointerDown(engine::PointerEventData&) {
    // Two fingers on one pedal hold it until both let go.
    if (pressed_++ == 0) engine::TouchControls::SetAxis(axisName, value);
}

void VehiclePedalButton::OnPointerUp(engine::PointerEventData&) {
    if (pressed_ > 0 && --pressed_ == 0) engine::TouchControls::SetAxis(axisName, 0);
}

void VehiclePedalButton::OnDisable() {
    if (pressed_ == 0) return;
    pressed_ = 0;
    engine::TouchControls::SetAxis(axisName, 0);
}
