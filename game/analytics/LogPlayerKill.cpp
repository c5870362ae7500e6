/*
 * Registers a component type with no fields and no behaviour of its own.
 */
#include "game/analytics/LogPlayerKill.h"

GT_DEFINE_TYPE(LogPlayerKill, "LogPlayerKill") {}
