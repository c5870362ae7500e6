#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

class ItemData;

// What each day of the daily-reward track pays and how it looks.
class DailyRewardConfig : public engine::Asset {
    GT_TYPE(DailyRewardConfig, engine::Asset)
public:
    static constexpr int kMaxDays = 7;

    struct CustomReward {
        GT_RECORD(CustomReward)
    public:
        std::string Id;
        bool HasQuantity = false;
        int Quantity = 0;
    };
    struct DailyReward {
        GT_RECORD(DailyReward)
    public:
        std::vector<CustomReward> Rewards;
        std::string DailySprite;
        bool IsSpecialDate = false;
    };

    std::vector<DailyReward> DailyRewards;
    std::vector<std::shared_ptr<ItemData>> RewardedItemPool;
    std::vector<CustomReward> rewards;
    int MaxDay = 7;
    int Multiplier = 3;

    const std::vector<CustomReward>& GetRewards() const { return rewards; }
    // Null for a day the list has no entry for.
    const DailyReward* Day(int index) const;

    // MaxDay is clamped to 1..7 and days without an entry are named, both logged.
    void OnLoaded() override;
};
