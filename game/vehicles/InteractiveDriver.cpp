/*
 * Registers the abstract driver type with an empty field list.
 */
#include "game/vehicles/InteractiveDriver.h"

GT_DEFINE_TYPE(InteractiveDriver, "InteractiveDriver") {}
