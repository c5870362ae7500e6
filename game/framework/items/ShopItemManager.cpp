/*
 * Adds a weapon-stat lookup by id to the shop catalogue.
 */
#include "game/framework/items/ShopItemManager.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(ShopItemManager, "ShopItemManager") {
    t.Field("weaponLibrary", &ShopItemManager::weaponLibrary);
}

bool ShopItemManager::TryGetWeaponData(const std::string& id, const WeaponData*& weaponData) const {
    // Cleared first, so a failed lookup cannot leave the caller holding a pointer from an earlier
    // call.
    weaponData = nullptr;
    if (!weaponLibrary) return false;
    for (const auto& w : weaponLibrary->Data) {
        if (w && w->Id == id) {
            weaponData = w.get();
            return true;
        }
    }
    return false;
}
