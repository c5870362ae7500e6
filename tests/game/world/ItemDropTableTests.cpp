/*
 * Checks weighted rolls over a plain list, draws from a table's chests, and the mending and
 * refusal of bad data on load. Most tables are read from JSON text and finished with OnLoaded,
 * while the last test loads the real data file. A chest draw yields the id of one of its entries,
 * and the roll with that id supplies the item and its quantity. Results go into a buffer owned by
 * the caller, and the return value says how many slots were filled.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Value.h"
#include "game/world/events/ItemDropTable.h"
#include "tests/support/LogCapture.h"

using Result = ItemDropTable::ItemRollResult;
using Input = ItemDropTable::ItemRollInput;

namespace {

// Returns false on malformed JSON without touching the error text; when a field fails, the first
// context error is passed out. OnLoaded runs only after a successful read.
bool ReadTable(const std::string& json, ItemDropTable& table, std::string* error = nullptr) {
    engine::Value v;
    std::string parseError;
    if (!engine::Value::Parse(json, v, parseError)) return false;
    engine::ReadContext ctx;
    const bool ok = ItemDropTable::StaticType().ReadFields(&table, v, ctx);
    if (error && !ctx.Errors().empty()) *error = ctx.Errors().front();
    if (ok) table.OnLoaded();
    return ok;
}

}  // namespace

TEST(ItemDropTableRoll, TryCountZeroLeavesTheBufferAlone) {
    // The first slot is filled beforehand so that a stray write would show.
    std::array<Result, 3> results{Result{"keep", 7, 9}, {}, {}};
    const Input in[] = {{"A", 1, 2, 5}};
    // The third argument is the weight for drawing nothing and the fourth the number of tries;
    // zero and negative tries both yield 0.
    EXPECT_EQ(ItemDropTable::Roll(in, results, 0, 0), 0);
    EXPECT_EQ(ItemDropTable::Roll(in, results, 0, -3), 0);
    EXPECT_EQ(results[0].itemId, "keep");
    EXPECT_EQ(results[0].quantity, 9);
}

TEST(ItemDropTableRoll, PicksByWeightWithQuantityBelowTheUpperBound) {
    engine::Random::Seed(11);
    std::array<Result, 10> results{};
    // One candidate and no weight for nothing: every try yields it.
    const Input only[] = {{"A", 1, 3, 5}};
    ASSERT_EQ(ItemDropTable::Roll(only, results, 0, 10), 10);
    std::set<int> quantities;
    for (const Result& r : results) {
        EXPECT_EQ(r.itemId, "A");
        EXPECT_EQ(r.refId, 0);
        quantities.insert(r.quantity);
    }
    // The upper bound 3 is excluded, leaving 1 and 2. Both must turn up within ten tries, which
    // the fixed seed makes repeatable.
    EXPECT_EQ(quantities, (std::set<int>{1, 2}));

    // Equal bounds give exactly 4 instead of an empty range, and an entry of weight 0 is never
    // picked.
    const Input equal[] = {{"B", 4, 4, 1}, {"never", 1, 2, 0}};
    ASSERT_EQ(ItemDropTable::Roll(equal, results, 0, 5), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i].quantity, 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i].itemId, "B");

    // With every weight at 0 there is nothing to draw from, so no slot is filled.
    const Input zero[] = {{"A", 1, 2, 0}, {"B", 1, 2, 0}};
    EXPECT_EQ(ItemDropTable::Roll(zero, results, 0, 10), 0);
}

TEST(ItemDropTableRoll, NeverWritesPastTheBuffer) {
    std::array<Result, 4> storage{};
    // Sits just past the three slots offered below, so an overrun would replace its text.
    storage[3].itemId = "guard";
    const Input only[] = {{"A", 1, 2, 5}};
    // Three slots offered, eight tries: the extra tries are dropped.
    EXPECT_EQ(ItemDropTable::Roll(only, std::span(storage).first(3), 0, 8), 3);
    EXPECT_EQ(storage[3].itemId, "guard");

    ItemDropTable table;
    ASSERT_TRUE(ReadTable(R"({"chests": [{"id": 5, "noChance": 0, "chances": [{"id": 1, "chance": 1}]}],
                               "rolls": [{"id": 1, "itemId": "X", "minQuantity": 1, "maxQuantity": 1}]})",
                          table));
    EXPECT_EQ(table.GenerateItem(5, std::span(storage).first(2), 6), 2);
    // Left over from the Roll above: the two-slot call must not reach the third slot, where it
    // would have written "X".
    EXPECT_EQ(storage[2].itemId, "A");
    EXPECT_EQ(storage[3].itemId, "guard");
}

TEST(ItemDropTableChest, DrawFollowsTheWeightBandsAndExclusions) {
    // The weights add up to 100: 0 to 9 draws nothing, 10 to 39 the entry with id 1, and 40 to 99
    // the one with id 2.
    ItemDropTable::Chest chest{7, 10, {{1, 30}, {2, 60}}};
    for (int seed = 0; seed < 300; ++seed) {
        // A second generator with the same seed predicts the number behind the draw. This holds
        // only while the draw takes its first number from Range(0, total), so changing that breaks
        // the test.
        engine::RandomGenerator gen(seed);
        const int r = gen.Range(0, 100);
        const ItemDropTable::Draw d = ItemDropTable::RollItemFromChest(chest, seed, nullptr, nullptr);
        if (r < 10) {
            EXPECT_FALSE(d.found) << r;
        } else {
            ASSERT_TRUE(d.found) << r;
            EXPECT_EQ(d.id, r < 40 ? 1 : 2) << r;
        }
    }
    // An excluded entry leaves the total and the walk: r over [0, 40) with the second entry out.
    const std::set<int> secondOut{1};
    // Both sets hold 1 but mean different things: this one excludes by entry id, the first entry,
    // while the other excludes by index, the second entry.
    const std::set<int64_t> firstOut{1};
    for (int seed = 0; seed < 300; ++seed) {
        engine::RandomGenerator gen(seed);
        const int r = gen.Range(0, 40);
        const ItemDropTable::Draw d = ItemDropTable::RollItemFromChest(chest, seed, nullptr, &secondOut);
        EXPECT_EQ(d.found, r >= 10);
        if (d.found) EXPECT_EQ(d.id, 1);
        EXPECT_NE(ItemDropTable::RollItemFromChest(chest, seed, &firstOut, nullptr).id, 1);
    }
    ItemDropTable::Chest empty{1, 0, {{1, 0}, {2, 0}}};
    EXPECT_FALSE(ItemDropTable::RollItemFromChest(empty, 3, nullptr, nullptr).found);
}

TEST(ItemDropTableChest, GeneratesFromTheLastChestOfAnIdWithItsQuantityRule) {
    engine::Random::Seed(5);
    ItemDropTable table;
    // Two chests share id 3 and the later one must win, so "FIRST" may never appear.
    ASSERT_TRUE(ReadTable(R"({
        "chests": [
            {"id": 3, "noChance": 0, "chances": [{"id": 10, "chance": 1}]},
            {"id": 3, "noChance": 0, "chances": [{"id": 20, "chance": 1}, {"id": 30, "chance": 1}]}
        ],
        "rolls": [
            {"id": 10, "itemId": "FIRST", "hasVarieQuantity": true, "minQuantity": 5, "maxQuantity": 9},
            {"id": 20, "itemId": "FIXED", "hasVarieQuantity": false, "minQuantity": 50, "maxQuantity": 90},
            {"id": 30, "itemId": "MoneyPack", "hasVarieQuantity": true, "minQuantity": 5, "maxQuantity": 9}
        ]})",
                          table));
    std::array<Result, 10> results{};
    ASSERT_EQ(table.GenerateItem(3, results, 10), 10);
    for (const Result& r : results) {
        ASSERT_NE(r.itemId, "FIRST");
        EXPECT_EQ(r.refId, 0);
        // Without a varied quantity the bounds 50 and 90 are ignored and the result is 1; the
        // varied item gives 5 to 8.
        if (r.itemId == "FIXED") EXPECT_EQ(r.quantity, 1);
        else EXPECT_TRUE(r.quantity >= 5 && r.quantity < 9) << r.quantity;
    }
    const std::vector<std::string> noCoins{"MoneyPack"};
    ASSERT_EQ(table.GenerateItemWithExclusions(3, results, 10, &noCoins, nullptr), 10);
    for (const Result& r : results) EXPECT_EQ(r.itemId, "FIXED");
    // Exclusions do not stick to the next roll.
    const std::vector<int> firstOut{0};
    ASSERT_EQ(table.GenerateItemWithExclusions(3, results, 10, nullptr, &firstOut), 10);
    for (const Result& r : results) EXPECT_EQ(r.itemId, "MoneyPack");
    EXPECT_EQ(table.GenerateItem(99, results, 1), 0);
}

TEST(ItemDropTableLoad, BadWeightsAndBoundsAreMendedAndLoggedAndIdsReadExactly) {
    gridtown::testing::LogCapture log(engine::LogLevel::Warning);
    ItemDropTable table;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an id read through floating
    // point would come back changed.
    ASSERT_TRUE(ReadTable(R"({
        "chests": [{"id": 9007199254740993, "noChance": -5, "chances": [{"id": 9223372036854775807, "chance": -1}]}],
        "rolls": [{"id": 9223372036854775807, "itemId": "A", "hasVarieQuantity": true, "minQuantity": 4, "maxQuantity": 2}]})",
                          table));
    EXPECT_EQ(table.chests[0].id, 9007199254740993LL);
    EXPECT_EQ(table.chests[0].chances[0].id, INT64_MAX);
    EXPECT_EQ(table.chests[0].noChance, 0);
    EXPECT_EQ(table.chests[0].chances[0].chance, 0);
    // The upper bound 2 is raised to the lower bound 4; the negative weights above become 0.
    EXPECT_EQ(table.rolls[0].maxQuantity, 4);
    EXPECT_TRUE(log.Contains("negative weight"));
    EXPECT_TRUE(log.Contains("above maxQuantity"));

    std::array<Result, 2> results{};
    // The mended weight is 0 and could never be drawn, so it is raised before generating.
    table.chests[0].chances[0].chance = 1;
    ASSERT_EQ(table.GenerateItem(9007199254740993LL, results, 1), 1);
    EXPECT_EQ(results[0].quantity, 4);

    // One past the largest signed 64-bit value, then the largest unsigned one: both must be
    // refused and not wrap to a negative id.
    for (const char* tooBig : {"9223372036854775808", "18446744073709551615"}) {
        ItemDropTable bad;
        std::string error;
        EXPECT_FALSE(ReadTable(std::string(R"({"chests": [{"id": )") + tooBig + "}]}", bad, &error)) << tooBig;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
}

TEST(ItemDropTableContent, EveryRoleHasAChestOfKnownItems) {
    auto table = engine::LoadAsset<ItemDropTable>("data/ItemDropTable.json");
    ASSERT_TRUE(table);
    std::array<Result, 10> results{};
    for (int64_t role = 0; role <= 3; ++role) {
        bool any = false;
        // A chest may hold weight for nothing, so one empty draw proves little; up to 200 tries
        // are made, stopping at the first item.
        for (int i = 0; i < 200 && !any; ++i) any = table->GenerateItem(role, results, 1) == 1;
        EXPECT_TRUE(any) << "chest " << role;
    }
}
