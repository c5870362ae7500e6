/*
 * Registers destructibleObject as a field; the base class adds no behaviour here.
 */
#include "game/world/props/DestructibleGraphic.h"

#include "game/world/props/DestructibleObject.h"

GT_DEFINE_TYPE(DestructibleGraphic, "DestructibleGraphic") {
    t.Field("destructibleObject", &DestructibleGraphic::destructibleObject);
}
