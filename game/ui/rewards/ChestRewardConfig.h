#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

class ItemData;

// What a weapon chest offers: a coin pack claimed at once and a weapon for a rewarded ad.
class ChestRewardConfig : public engine::Asset {
    GT_TYPE(ChestRewardConfig, engine::Asset)
public:
    static constexpr const char* kMoneyPack = "MoneyPack";

    struct Reward {
        GT_RECORD(Reward)
    public:
        std::vector<std::shared_ptr<ItemData>> Weapons;
        // Quantity range, upper bound exclusive.
        int MinSize = 0;
        int MaxSize = 0;
    };
    enum class RewardType : int { INTER = 0, REWARDS = 1 };
    struct RewardData {
        RewardType Type = RewardType::INTER;
        // "MoneyPack" or an item id; empty when there is nothing to offer.
        std::string Id;
        int Quantity = 0;
    };

    Reward BulletPacks;
    Reward RewardedWeaponPacks;
    // Coin range, upper bound exclusive.
    int minMoney = 500;
    int maxMoney = 1000;

    // The coin reward, then the weapon reward; weapons listed in exclusives are never offered.
    std::vector<RewardData> Build(const std::vector<std::string>& exclusives) const;
};
