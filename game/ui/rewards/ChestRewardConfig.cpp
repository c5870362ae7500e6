/*
 * Rolls the contents of one chest. Build draws a coin amount and picks one weapon the player does
 * not own yet, and returns both in a fixed order. Nothing is remembered between calls, so each
 * opening rolls anew.
 */
#include "game/ui/rewards/ChestRewardConfig.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/framework/items/ItemData.h"

GT_DEFINE_TYPE(ChestRewardConfig::Reward, "ChestRewardConfig.Reward") {
    t.Field("Weapons", &ChestRewardConfig::Reward::Weapons)
        .Field("MinSize", &ChestRewardConfig::Reward::MinSize)
        .Field("MaxSize", &ChestRewardConfig::Reward::MaxSize);
}

GT_DEFINE_TYPE(ChestRewardConfig, "ChestRewardConfig") {
    t.Field("BulletPacks", &ChestRewardConfig::BulletPacks)
        .Field("RewardedWeaponPacks", &ChestRewardConfig::RewardedWeaponPacks)
        .Field("minMoney", &ChestRewardConfig::minMoney)
        .Field("maxMoney", &ChestRewardConfig::maxMoney);
}

std::vector<ChestRewardConfig::RewardData> ChestRewardConfig::Build(const std::vector<std::string>& exclusives) const {
    const int money = engine::Random::Range(minMoney, maxMoney);
    std::vector<std::string> candidates;
    // Empty entries in the asset's list are skipped, as are weapons whose id is in exclusives.
    for (const auto& item : RewardedWeaponPacks.Weapons) {
        if (!item) continue;
        if (std::find(exclusives.begin(), exclusives.end(), item->ItemId) == exclusives.end())
            candidates.push_back(item->ItemId);
    }
    std::string weapon;
    int quantity = 0;
    if (!candidates.empty()) {
        // The upper bound is exclusive, so three candidates give index 0, 1 or 2. The check above
        // keeps the range from being empty.
        weapon = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        quantity = engine::Random::Range(RewardedWeaponPacks.MinSize, RewardedWeaponPacks.MaxSize);
    }
    // With no candidate the second entry still exists, with an empty id and quantity 0.
    return {{RewardType::INTER, kMoneyPack, money}, {RewardType::REWARDS, weapon, quantity}};
}
