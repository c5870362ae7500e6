/*
 * Defines the abstract effector type under its name, with no content fields.
 */
#include "game/framework/entity/EnvironmentEffector.h"

GT_DEFINE_TYPE(EnvironmentEffector, "EnvironmentEffector") {}
