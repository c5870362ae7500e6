/*
 * Registers the marker type, which has no fields to list.
 */
#include "game/framework/dev/TrafficData.h"

GT_DEFINE_TYPE(TrafficData, "TrafficData") {}
