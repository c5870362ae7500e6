#include "game/minigames/shooting_range/RewardBase.h"

#include <algorithm>
#include <cmath>

GT_DEFINE_TYPE(RewardBase, "RewardBase") {
    t.Field("basePoint", &RewardBase::basePoint).Field("bonusPoint", &RewardBase::bonusPoint);
}

int RewardBase::GetReward(int headshot, int hits, int maxTarget, int maxGold) const {
    if (hits < 1 || maxGold <= 0) return 0;
    const int scored = basePoint * hits + bonusPoint * headshot;
    const int possible = maxTarget * (basePoint + bonusPoint);
    if (possible <= 0) return 0;
    // Single precision step by step: the halves of the table land where players have seen them.
    const float ratio = std::clamp(static_cast<float>(scored) / static_cast<float>(possible), 0.0f, 1.0f);
    const float scaled = ratio * 0.9f;
    const float share = scaled * static_cast<float>(maxGold);
    const float base = static_cast<float>(maxGold) * 0.1f;
    const float value = share + base;
    const double rounded = std::nearbyint(static_cast<double>(value));  // halves to even
    return std::clamp(static_cast<int>(rounded), 0, maxGold);
}
