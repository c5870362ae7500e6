/*
 * Registers the three abstract context components as named types, with no fields of their own.
 */
#include "game/ui/ICarCustomizeContext.h"
#include "game/ui/IWeaponGameplayContext.h"
#include "game/ui/IShopUIContext.h"

GT_DEFINE_TYPE(IShopUIContext, "IShopUIContext") {}
GT_DEFINE_TYPE(ICarCustomizeContext, "ICarCustomizeContext") {}
GT_DEFINE_TYPE(IWeaponGameplayContext, "IWeaponGameplayContext") {}
