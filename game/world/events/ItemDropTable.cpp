/*
 * Rolls item drops by weight, from entries the caller passes in or from a chest stored in the
 * table. OnLoaded repairs the loaded rows, and the first chest roll copies them into maps by id,
 * so the rows should be final by then. Each try is one draw in which noChance takes the first
 * share of the range, and a win adds one result. The exclusion sets are members refilled on every
 * chest roll, so two such calls on one table must not overlap.
 */
#include "game/world/events/ItemDropTable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

GT_DEFINE_TYPE(ItemDropTable::ItemChance, "ItemDropTable.Chest.ItemChance") {
    t.Field("id", &ItemDropTable::ItemChance::id).Field("chance", &ItemDropTable::ItemChance::chance);
}

GT_DEFINE_TYPE(ItemDropTable::Chest, "ItemDropTable.Chest") {
    t.Field("id", &ItemDropTable::Chest::id)
        .Field("noChance", &ItemDropTable::Chest::noChance)
        .Field("chances", &ItemDropTable::Chest::chances);
}

GT_DEFINE_TYPE(ItemDropTable::ItemRollInfo, "ItemDropTable.ItemRollInfo") {
    t.Field("id", &ItemDropTable::ItemRollInfo::id)
        .Field("itemId", &ItemDropTable::ItemRollInfo::itemId)
        .Field("referenceName", &ItemDropTable::ItemRollInfo::referenceName)
        .Field("hasVarieQuantity", &ItemDropTable::ItemRollInfo::hasVarieQuantity)
        .Field("minQuantity", &ItemDropTable::ItemRollInfo::minQuantity)
        .Field("maxQuantity", &ItemDropTable::ItemRollInfo::maxQuantity);
}

GT_DEFINE_TYPE(ItemDropTable, "ItemDropTable") {
    t.Field("chests", &ItemDropTable::chests).Field("rolls", &ItemDropTable::rolls);
}

namespace {

// Quantity in [min, max): the upper bound is never reached; equal bounds give min.
int DrawQuantity(int minQuantity, int maxQuantity) {
    // Inverted bounds collapse to the minimum: 5 and 2 become the range 5 to 5, which gives 5.
    return engine::Random::Range(minQuantity, std::max(minQuantity, maxQuantity));
}

}  // namespace

// Repairs the rows in place, and has to run before CheckCreated copies them into the maps.
void ItemDropTable::OnLoaded() {
    auto fixWeight = [this](int& w, const std::string& where) {
        if (w >= 0) return;
        GT_CLOG_WARNING(where << " has a negative weight " << w << "; it counts as 0");
        w = 0;
    };
    for (Chest& c : chests) {
        fixWeight(c.noChance, "chest " + std::to_string(c.id) + " noChance");
        for (ItemChance& ch : c.chances)
            fixWeight(ch.chance, "chest " + std::to_string(c.id) + " chance of " + std::to_string(ch.id));
    }
    for (ItemRollInfo& r : rolls)
        if (r.minQuantity > r.maxQuantity) {
            GT_CLOG_WARNING("roll " << r.id << " has minQuantity " << r.minQuantity << " above maxQuantity "
                                    << r.maxQuantity << "; it gives " << r.minQuantity);
            // With equal bounds DrawQuantity returns the minimum, as the warning says.
            r.maxQuantity = r.minQuantity;
        }
}

// Makes tryCount independent draws, so the same entry can win more than once. Negative weights
// count as 0 both in the total and in the running sum, which keeps the two in step.
int ItemDropTable::Roll(std::span<const ItemRollInput> rollInput, std::span<ItemRollResult> results, int noChance,
                        int tryCount) {
    if (tryCount <= 0) return 0;
    noChance = std::max(noChance, 0);
    int count = 0;
    for (int t = 0; t < tryCount; ++t) {
        int total = noChance;
        for (const ItemRollInput& in : rollInput) total += std::max(in.chance, 0);
        // With noChance 50 and weights 30 and 20 the total is 100: 0 to 49 gives nothing, 50 to 79
        // the first entry, 80 to 99 the second. If all weights are 0, r is 0 and no running sum
        // exceeds it, so nothing drops.
        const int r = engine::Random::Range(0, total);
        if (r < noChance) continue;
        int sum = noChance;
        for (const ItemRollInput& in : rollInput) {
            sum += std::max(in.chance, 0);
            if (r >= sum) continue;
            const int quantity = DrawQuantity(in.minQuantity, in.maxQuantity);
            // A try beyond the caller's buffer is dropped rather than written past its end.
            if (static_cast<size_t>(count) < results.size()) results[count++] = {in.id, 0, quantity};
            break;
        }
    }
    // The number of results written, which may be below tryCount; later slots in the buffer are
    // left untouched.
    return count;
}

int ItemDropTable::GenerateItem(int64_t chestId, std::span<ItemRollResult> results, int tryCount) {
    return GenerateItemWithExclusions(chestId, results, tryCount, nullptr, nullptr);
}

void ItemDropTable::CheckCreated() {
    // The maps are built once, on first use. When two rows share an id, the later one replaces the
    // earlier.
    if (created_) return;
    created_ = true;
    for (const Chest& c : chests) chestInfos_[c.id] = c;
    for (const ItemRollInfo& r : rolls) itemRollInfos_[r.id] = r;
}

int ItemDropTable::GenerateItemWithExclusions(int64_t chestId, std::span<ItemRollResult> results, int tryCount,
                                              const std::vector<std::string>* excludeByIds,
                                              const std::vector<int>* excludeByOrders) {
    CheckCreated();
    // These sets still hold the previous call's exclusions, so they are emptied even when no new
    // ones are passed.
    excludeStringSet_.clear();
    excludeIdSet_.clear();
    if (excludeByIds) {
        excludeStringSet_.insert(excludeByIds->begin(), excludeByIds->end());
        // Callers exclude by itemId, but chest entries refer to roll ids, so the names are
        // translated here. Every roll that gives an excluded item is left out.
        for (const ItemRollInfo& r : rolls)
            if (excludeStringSet_.count(r.itemId)) excludeIdSet_.insert(r.id);
    }
    excludeOrder_.clear();
    if (excludeByOrders) excludeOrder_.insert(excludeByOrders->begin(), excludeByOrders->end());

    auto chest = chestInfos_.find(chestId);
    if (chest == chestInfos_.end() || tryCount <= 0) return 0;
    int count = 0;
    for (int t = 0; t < tryCount; ++t) {
        // RollItemFromChest gives the same draw for the same seed, chest and exclusions, so each
        // try needs a new seed.
        const int seed = engine::Random::Range(0, 100000);
        const Draw d = RollItemFromChest(chest->second, seed, &excludeIdSet_, &excludeOrder_);
        if (!d.found) continue;
        auto info = itemRollInfos_.find(d.id);
        // A chest entry without a matching roll row uses up the try and gives nothing.
        if (info == itemRollInfos_.end()) continue;
        const int quantity =
            info->second.hasVarieQuantity ? DrawQuantity(info->second.minQuantity, info->second.maxQuantity) : 1;
        if (static_cast<size_t>(count) < results.size()) results[count++] = {info->second.itemId, 0, quantity};
    }
    return count;
}

ItemDropTable::Draw ItemDropTable::RollItemFromChest(const Chest& chest, int seed,
                                                     const std::set<int64_t>* exclusionIds,
                                                     const std::set<int>* exclusionOrders) {
    // An entry is left out by its roll id or by its zero-based position in the chest's list.
    auto excluded = [&](size_t i) {
        return (exclusionIds && exclusionIds->count(chest.chances[i].id)) ||
               (exclusionOrders && exclusionOrders->count(static_cast<int>(i)));
    };
    const int noChance = std::max(chest.noChance, 0);
    int total = noChance;
    // Excluded weight leaves the total, so the other shares grow, the empty one included: with
    // noChance 50 and weights 30 and 20, excluding the second lifts the empty share from 50 of 100
    // to 50 of 80.
    for (size_t i = 0; i < chest.chances.size(); ++i)
        if (!excluded(i)) total += std::max(chest.chances[i].chance, 0);
    engine::RandomGenerator gen(static_cast<uint64_t>(seed));
    const int r = gen.Range(0, total);
    if (r < noChance) return {};
    int sum = noChance;
    for (size_t i = 0; i < chest.chances.size(); ++i) {
        // This has to skip the same entries as the total above, or r would fall on the wrong one.
        if (excluded(i)) continue;
        sum += std::max(chest.chances[i].chance, 0);
        if (r < sum) return {true, chest.chances[i].id};
    }
    // Reached when noChance and all remaining weights are 0.
    return {};
}
