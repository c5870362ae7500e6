#pragma once
#include "game/framework/items/ItemManager.h"

// The car-part catalogue the progress manager uses for car customisation.
class CarCustomizeItemManager : public ItemManager<CarCustomizeItemManager> {
    GT_TYPE(CarCustomizeItemManager, ItemManager<CarCustomizeItemManager>)
};
