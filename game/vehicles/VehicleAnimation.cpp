/*
 * Registers the abstract animation base under its name, with no fields.
 */
#include "game/vehicles/VehicleAnimation.h"

GT_DEFINE_TYPE(VehicleAnimation, "VehicleAnimation") {}
