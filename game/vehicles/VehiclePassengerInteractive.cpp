/*
 * Registers the passenger place's time and its two transform handles under their own names as
 * content fields.
 */
#include "game/vehicles/VehiclePassengerInteractive.h"

#include "engine/core/Transform.h"

GT_DEFINE_TYPE(VehiclePassengerInteractive, "VehiclePassengerInteractive") {
    t.Field("interactiveTime", &VehiclePassengerInteractive::interactiveTime)
        .Field("_enterPos", &VehiclePassengerInteractive::_enterPos)
        .Field("_sitPos", &VehiclePassengerInteractive::_sitPos);
}
