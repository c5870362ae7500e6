/*
 * Registers the muzzle and hit mask as fields and passes a reload on to whoever listens to
 * RechargeEvent.
 */
#include "game/characters/BaseWeaponMechanic.h"

GT_DEFINE_TYPE(BaseWeaponMechanic, "BaseWeaponMechanic") {
    t.Field("AttackPoint", &BaseWeaponMechanic::AttackPoint)
        .Field("AttackLayerMask", &BaseWeaponMechanic::AttackLayerMask);
}

void BaseWeaponMechanic::Recharge() {
    if (!RechargeEvent.Empty()) RechargeEvent.Raise();
}
