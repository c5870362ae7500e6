/*
 * Registers the type under its name, with no fields exposed.
 */
#include "game/framework/EnvironmentEffector.h"

GT_DEFINE_TYPE(EnvironmentEffector, "EnvironmentEffector") {}
