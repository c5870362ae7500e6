#pragma once
#include "game/world/props/PropHealth.h"

// A prop health counted in whole points.
class PointsHealth : public PropHealth {
    GT_TYPE(PointsHealth, PropHealth)
public:
    int maxHP = 1;
    int currentHP = 0;

    bool IsAlive() const override { return currentHP > 0; }
    void ResetHealth() override;
};
