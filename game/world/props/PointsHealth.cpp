/*
 * Refills the points before raising OnReset; a maxHP of 0 or -3 still gives 1.
 */
#include "game/world/props/PointsHealth.h"

GT_DEFINE_TYPE(PointsHealth, "PointsHealth") {
    t.Field("maxHP", &PointsHealth::maxHP).Field("currentHP", &PointsHealth::currentHP);
}

void PointsHealth::ResetHealth() {
    currentHP = UsableMax(maxHP);
    onReset_.Raise();
}
