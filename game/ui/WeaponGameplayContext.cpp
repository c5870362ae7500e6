/*
 * Registers the type under its name and lists no fields.
 */
#include "game/ui/WeaponGameplayContext.h"

GT_DEFINE_TYPE(WeaponGameplayContext, "WeaponGameplayContext") {}
