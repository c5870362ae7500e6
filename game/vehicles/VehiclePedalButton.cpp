/*
 * Passes each change of the button's held state to a touch axis found by name, storing nothing
 * itself.
 */
#include "game/vehicles/VehiclePedalButton.h"

#include "engine/input/TouchControls.h"

GT_DEFINE_TYPE(VehiclePedalButton, "VehiclePedalButton") {
    t.Field("axisName", &VehiclePedalButton::axisName).Field("value", &VehiclePedalButton::value);
}

void VehiclePedalButton::Hold(bool held) {
    engine::TouchControls::SetAxis(axisName, held ? value : 0);
}
