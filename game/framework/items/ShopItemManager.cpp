#include "game/framework/items/ShopItemManager.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(ShopItemManager, "ShopItemManager") {}
