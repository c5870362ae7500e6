#pragma once
#include "game/framework/items/ItemManager.h"

// The shop catalogue. A new profile is built from its default items and currencies, so it must
// be in a loaded scene when the progress manager is created. Kept here, beside the profile that
// needs it, so the framework depends on no subsystem above it; the shop screens build on it.
class ShopItemManager : public ItemManager<ShopItemManager> {
    GT_TYPE(ShopItemManager, ItemManager<ShopItemManager>)
};
