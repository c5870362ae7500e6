#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/world/events/ItemDropTable.h"

class ItemData;

// The lucky wheel's content rules: prize items drawn from a pool, coin packs in place of items
// the player owns, a random weight per slot.
class FortuneData : public engine::Asset {
    GT_TYPE(FortuneData, engine::Asset)
public:
    static constexpr const char* kMoneyPack = "MoneyPack";

    std::vector<std::shared_ptr<ItemData>> FortunePool;
    int size = 5;
    int minGoldQuantity = 100;
    int maxGoldQuantity = 500;
    std::vector<int> chances{10, 20, 30, 40, 50, 60, 70, 80};

    std::vector<ItemDropTable::ItemRollInput> Build(const std::vector<std::string>& exclusives,
                                                   std::vector<std::string>& rollingItems) const;
    // An empty weight list rejects the asset: a wheel without weights could never pay.
    std::string CheckLoaded() const override;
};
