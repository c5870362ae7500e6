#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

struct RewardPoint {
    GT_RECORD(RewardPoint)
public:
    int id = 0;
    std::string textReaction;
    float point = 0;
};

// What a hit of the dance game scores; every hit takes reward point 0.
class RewardData : public engine::Asset {
    GT_TYPE(RewardData, engine::Asset)
public:
    std::vector<RewardPoint> rewardPoints;
    void OnLoaded() override;
};
