/*
 * Listens to the shop's ammunition event from Start to OnDestroy and hands the weapon id to the
 * hook, dropping the round count.
 */
#include "game/customisation/LogWeaponGameplay.h"

GT_DEFINE_TYPE(LogWeaponGameplay, "LogWeaponGameplay") {
    t.Field("weaponGameplay", &LogWeaponGameplay::weaponGameplay);
}

void LogWeaponGameplay::Start() {
    if (WeaponGameplayContext* shop = weaponGameplay.Get()) shop->OnBuyEmmo.Add(this, &LogWeaponGameplay::BuyItemCallback);
}

void LogWeaponGameplay::OnDestroy() {
    // Takes the same object and method as Start added, so the event keeps no handler on a
    // destroyed component.
    if (WeaponGameplayContext* shop = weaponGameplay.Get()) shop->OnBuyEmmo.Remove(this, &LogWeaponGameplay::BuyItemCallback);
}

void LogWeaponGameplay::BuyItemCallback(const std::string& weaponId, int) {
    if (purchaseTracker) purchaseTracker(PURCHASE_CONSUMABLE, weaponId);
}
