#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/framework/profile/PlayerCurrency.h"

struct AchievementReward {
    GT_RECORD(AchievementReward)
public:
    std::string ID;
    std::vector<PlayerCurrency> Rewards;
};

// The tutorial-progress rewards by reward id; the daily reward reads it too.
class AchievementRewardLibrary : public engine::Asset {
    GT_TYPE(AchievementRewardLibrary, engine::Asset)
public:
    std::vector<AchievementReward> Rewards;
};
