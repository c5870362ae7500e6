/*
 * Defines the concrete catalogue type and adds no fields of its own.
 */
#include "game/framework/items/CarCustomizeItemManager.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(CarCustomizeItemManager, "CarCustomizeItemManager") {}
