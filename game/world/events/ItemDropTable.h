#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// The one weighted reward roller: named chests of item chances plus the item records they point
// to, and a table-free roll over a caller's candidates. Every roll has a weight for nothing.
class ItemDropTable : public engine::Asset {
    GT_TYPE(ItemDropTable, engine::Asset)
public:
    struct ItemChance {
        GT_RECORD(ItemChance)
    public:
        int64_t id = 0;
        int chance = 0;
    };
    struct Chest {
        GT_RECORD(Chest)
    public:
        int64_t id = 0;
        int noChance = 0;
        std::vector<ItemChance> chances;
    };
    struct ItemRollInfo {
        GT_RECORD(ItemRollInfo)
    public:
        int64_t id = 0;
        std::string itemId;
        std::string referenceName;
        bool hasVarieQuantity = false;
        int minQuantity = 0;
        int maxQuantity = 0;
    };
    struct ItemRollInput {
        std::string id;
        int minQuantity = 0;
        int maxQuantity = 0;
        int chance = 0;
    };
    struct ItemRollResult {
        std::string itemId;
        int64_t refId = 0;
        int quantity = 0;
    };

    std::vector<Chest> chests;
    std::vector<ItemRollInfo> rolls;

    // Writes at most one result per try into `results` and never past its end; returns the count.
    static int Roll(std::span<const ItemRollInput> rollInput, std::span<ItemRollResult> results, int noChance,
                    int tryCount);
    int GenerateItem(int64_t chestId, std::span<ItemRollResult> results, int tryCount);
    int GenerateItemWithExclusions(int64_t chestId, std::span<ItemRollResult> results, int tryCount,
                                   const std::vector<std::string>* excludeByIds,
                                   const std::vector<int>* excludeByOrders);
    struct Draw {
        bool found = false;
        int64_t id = 0;
    };
    static Draw RollItemFromChest(const Chest& chest, int seed, const std::set<int64_t>* exclusionIds,
                                  const std::set<int>* exclusionOrders);
    void CheckCreated();

    // Bad weights count as 0 and inverted quantity bounds give the lower one; both logged here.
    void OnLoaded() override;

private:
    std::unordered_map<int64_t, Chest> chestInfos_;
    std::unordered_map<int64_t, ItemRollInfo> itemRollInfos_;
    bool created_ = false;
    std::set<std::string> excludeStringSet_;
    std::set<int64_t> excludeIdSet_;
    std::set<int> excludeOrder_;
};
