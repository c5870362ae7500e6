#include "game/vehicles/PassengerVehicleInteractive.h"

GT_DEFINE_TYPE(PassengerVehicleInteractive, "PassengerVehicleInteractive") {
    t.Field("interactTime", &PassengerVehicleInteractive::interactTime);
}
