/*
 * Registers the result screen's marker type, with no fields to load.
 */
#include "game/minigames/shooting_range/ShootingResultUI.h"

GT_DEFINE_TYPE(ShootingResultUI, "ShootingResultUI") {}
