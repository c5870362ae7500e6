#pragma once
#include <memory>
#include <string>

#include "game/framework/items/ItemManager.h"
#include "game/framework/items/WeaponData.h"

// The shop catalogue. A new profile is built from its default items and currencies, so it must
// be in a loaded scene when the progress manager is created. Kept here, beside the profile that
// needs it, so the framework depends on no subsystem above it; the shop screens build on it.
class ShopItemManager : public ItemManager<ShopItemManager> {
    GT_TYPE(ShopItemManager, ItemManager<ShopItemManager>)
public:
    // The weapons' stats, for the weapon shop's stat panel.
    std::shared_ptr<WeaponDataLibrary> weaponLibrary;

    // The first entry of the weapon library with that id; false (and null) when there is none.
    bool TryGetWeaponData(const std::string& id, const WeaponData*& weaponData) const;
};
