#pragma once
#include "engine/core/Asset.h"

// The range's reward rule: every hit scores basePoint, a head hit bonusPoint more.
class RewardBase : public engine::Asset {
    GT_TYPE(RewardBase, engine::Asset)
public:
    int basePoint = 1;
    int bonusPoint = 1;

    // A tenth of maxGold for the first hit, all of it for every target hit in the head; never
    // outside [0, maxGold], and 0 when nothing could be scored.
    virtual int GetReward(int headshot, int hits, int maxTarget, int maxGold) const;
};
