/*
 * Fills the lucky wheel's slots. Build first picks an id for each slot, putting a coin pack
 * wherever no fresh item can be had, then gives each slot a random weight and, for coins, a
 * quantity range. The ids also go back through rollingItems in slot order, so the two lists match
 * index by index.
 */
#include "game/world/rewards/FortuneData.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/framework/items/ItemData.h"

GT_DEFINE_TYPE(FortuneData, "FortuneData") {
    t.Field("FortunePool", &FortuneData::FortunePool)
        .Field("size", &FortuneData::size)
        .Field("minGoldQuantity", &FortuneData::minGoldQuantity)
        .Field("maxGoldQuantity", &FortuneData::maxGoldQuantity)
        .Field("chances", &FortuneData::chances);
}

std::string FortuneData::CheckLoaded() const {
    if (chances.empty()) return "chances: the list is empty; the wheel is not offered";
    return {};
}

std::vector<ItemDropTable::ItemRollInput> FortuneData::Build(const std::vector<std::string>& exclusives,
                                                            std::vector<std::string>& rollingItems) const {
    std::vector<int> remaining;
    for (int i = 0; i < static_cast<int>(FortunePool.size()); ++i) remaining.push_back(i);
    rollingItems.clear();
    auto has = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    for (int n = 0; n < size; ++n) {
        // With size 5 and a pool of two distinct items, neither excluded, the first two slots take
        // them and the last three get coin packs.
        if (remaining.empty()) {
            rollingItems.push_back(kMoneyPack);
            continue;
        }
        const int at = engine::Random::Range(0, static_cast<int>(remaining.size()));
        const ItemData* item = FortunePool[static_cast<size_t>(remaining[static_cast<size_t>(at)])].get();
        // The refused entry stays in remaining and may be drawn again, giving another coin pack,
        // so owned items raise the share of coins. The rollingItems test catches an id listed
        // twice in the pool.
        if (!item || has(rollingItems, item->ItemId) || has(exclusives, item->ItemId)) {
            rollingItems.push_back(kMoneyPack);
            continue;
        }
        rollingItems.push_back(item->ItemId);
        remaining.erase(remaining.begin() + at);
    }
    std::vector<ItemDropTable::ItemRollInput> slots;
    for (const std::string& id : rollingItems) {
        const int weight = chances.empty() ? 0 : chances[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chances.size())))];
        const bool coins = id == kMoneyPack;
        slots.push_back({id, coins ? minGoldQuantity : 0, coins ? maxGoldQuantity : 0, weight});
    }
    return slots;
}
