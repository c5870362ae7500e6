/*
 * Describes the daily-reward table's fields and brings its day count into range on loading.
 * OnLoaded clamps MaxDay and warns of days with no entry; Day gives null for such days, so callers
 * must check the result.
 */
#include "game/world/rewards/DailyRewardConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/framework/items/ItemData.h"

GT_DEFINE_TYPE(DailyRewardConfig::CustomReward, "DailyRewardConfig.CustomReward") {
    t.Field("Id", &DailyRewardConfig::CustomReward::Id)
        .Field("HasQuantity", &DailyRewardConfig::CustomReward::HasQuantity)
        .Field("Quantity", &DailyRewardConfig::CustomReward::Quantity);
}
GT_DEFINE_TYPE(DailyRewardConfig::DailyReward, "DailyRewardConfig.DailyReward") {
    t.Field("Rewards", &DailyRewardConfig::DailyReward::Rewards)
        .Field("DailySprite", &DailyRewardConfig::DailyReward::DailySprite)
        .Field("IsSpecialDate", &DailyRewardConfig::DailyReward::IsSpecialDate);
}
GT_DEFINE_TYPE(DailyRewardConfig, "DailyRewardConfig") {
    t.Field("DailyRewards", &DailyRewardConfig::DailyRewards)
        .Field("RewardedItemPool", &DailyRewardConfig::RewardedItemPool)
        .Field("rewards", &DailyRewardConfig::rewards)
        .Field("MaxDay", &DailyRewardConfig::MaxDay)
        .Field("Multiplier", &DailyRewardConfig::Multiplier);
}

const DailyRewardConfig::DailyReward* DailyRewardConfig::Day(int index) const {
    // The sign is tested before the cast, as a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < DailyRewards.size() ? &DailyRewards[static_cast<size_t>(index)]
                                                                          : nullptr;
}

void DailyRewardConfig::OnLoaded() {
    // A MaxDay of 0 becomes 1 and one of 12 becomes 7.
    const int clamped = std::clamp(MaxDay, 1, kMaxDays);
    if (clamped != MaxDay)
        GT_LOG_WARNING("DailyRewardConfig: MaxDay " << MaxDay << " is outside 1.." << kMaxDays << ", using " << clamped);
    MaxDay = clamped;
    // Compared with the clamped count: 5 entries against a MaxDay of 7 log days 6 to 7. Extra
    // entries pass without a warning.
    if (static_cast<int>(DailyRewards.size()) < MaxDay)
        GT_LOG_WARNING("DailyRewardConfig: days " << DailyRewards.size() + 1 << " to " << MaxDay
                                                  << " have no DailyRewards entry and pay nothing");
}
