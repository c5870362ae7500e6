/*
 * Tests the attributes that arm a character: one puts weapons into free inventory slots, in list
 * order or by random draws, and another takes a usable weapon in hand. NPCConfig applies a list of
 * such attributes in order, so filling slots has to come before equipping. The fixture connects a
 * small inventory to a character by hand and builds its weapons in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/EquipWeaponAttribute.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/PreEquipAttribute.h"
#include "tests/support/WorldFixture.h"

namespace {

std::shared_ptr<WeaponData> Weapon(const std::string& id, int mag, int total, bool melee = false) {
    auto w = std::make_shared<WeaponData>();
    w->Id = id;
    w->MagSize = mag;
    w->TotalAttack = total;
    w->IsMelee = melee;
    return w;
}

class Attributes : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* npc = CreateObject("npc");
        inventory = npc->AddComponent<CharacterInventory>();
        // The slots are sized before Initialize runs, so it finds all four in place.
        inventory->InventorySlots.resize(slots);
        character = npc->AddComponent<Character>();
        character->_characterInventory = inventory;
        inventory->Initialize();
    }
    // Starts at 1 to leave out the bare hands; a free slot gives an empty string, so slot n is
    // found at index n - 1.
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (size_t i = 1; i < inventory->InventorySlots.size(); ++i) out.push_back(inventory->InventorySlots[i].Id);
        return out;
    }
    size_t slots = 4;  // bare hands and three weapon slots
    CharacterInventory* inventory = nullptr;
    Character* character = nullptr;
    std::shared_ptr<WeaponData> pistol = Weapon("pistol", 12, 60), rifle = Weapon("rifle", 30, 120),
                                bat = Weapon("bat", 0, 0, true), smg = Weapon("smg", 20, 80);
};

TEST_F(Attributes, PlainPreEquipFillsFreeSlotsInOrderWithoutTakingOneInHand) {
    // Filling the middle slot leaves 1 and 3 free, so the pistol has to land in 1 and the bat has
    // to skip over to 3.
    inventory->InventorySlots[2].Id = "rifle";
    inventory->InventorySlots[2].TotalAttack = 10;
    PreEquipAttribute attribute;
    attribute.data = {pistol, nullptr, rifle, bat, smg};  // the empty entry is skipped
    attribute.ApplyAttribute(*character);
    // The slot already holding the rifle only gains its reserve; the smg finds no room.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"pistol", "rifle", "bat"}));
    EXPECT_EQ(inventory->InventorySlots[1].CurrentAttack, 12);
    // The 60 of the pistol less the 12 loaded into its magazine.
    EXPECT_EQ(inventory->InventorySlots[1].TotalAttack, 48);
    // The 10 already in the slot plus the rifle's full 120; nothing is taken off for a magazine.
    EXPECT_EQ(inventory->InventorySlots[2].TotalAttack, 130);
    EXPECT_TRUE(inventory->InventorySlots[3].IsMelee);
    EXPECT_EQ(inventory->ActiveIndex(), 0);

    EquipWeaponAttribute equip;
    equip.ApplyAttribute(*character);
    EXPECT_EQ(inventory->ActiveIndex(), 1);
}

TEST_F(Attributes, RandomDrawsNeverRepeatAndStopWhenTheListRunsOut) {
    // Three draws from two weapons stop at two, zero or negative draws give nothing, and a list of
    // empty entries equips nobody.
    struct Row {
        int draws;
        std::vector<std::shared_ptr<WeaponData>> data;
        size_t equipped;
    } rows[] = {{3, {pistol, rifle}, 2}, {0, {pistol, rifle}, 0}, {-2, {pistol, rifle}, 0},
                {2, {pistol, rifle, bat, smg}, 2}, {1, {nullptr, nullptr}, 0}};
    // One seed could miss a repeated draw by luck, so each row runs with twenty.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        for (const Row& row : rows) {
            // Seeding anew for each row lets a failure be repeated from the seed in its message,
            // whatever rows ran before.
            engine::Random::Seed(seed);
            // The rows share one inventory; weapons left from the row before would take up slots
            // and be counted again.
            inventory->ResetInventory();
            PreEquipAttribute attribute;
            attribute.isRandomize = true;
            attribute.numberOfEquips = row.draws;
            attribute.data = row.data;
            attribute.ApplyAttribute(*character);
            std::set<std::string> held;
            size_t count = 0;
            for (const std::string& id : Ids())
                if (!id.empty()) {
                    // The set keeps distinct ids while count takes each filled slot, so a weapon
                    // held twice leaves the set smaller than the count.
                    held.insert(id);
                    ++count;
                }
            EXPECT_EQ(count, row.equipped) << "draws " << row.draws << " seed " << seed;
            EXPECT_EQ(held.size(), count) << "a weapon drawn twice, seed " << seed;
        }
    }
}

TEST_F(Attributes, EquipLeavesBareHandsWhenNoSlotIsUsable) {
    inventory->InventorySlots[1].Id = "pistol";  // a firearm with no reserve is not usable
    EquipWeaponAttribute equip;
    equip.ApplyAttribute(*character);
    EXPECT_EQ(inventory->ActiveIndex(), 0);
    inventory->InventorySlots[1].Id.clear();
    NPCConfig config;
    auto pre = std::make_shared<PreEquipAttribute>();
    pre->data = {bat};
    // The null entry in the middle must be passed over without keeping the equip step behind it
    // from running. The bat has no ammunition at all, yet it counts as usable because it is a
    // melee weapon.
    config.Attributes = {pre, nullptr, std::make_shared<EquipWeaponAttribute>()};
    config.ApplyAttributes(*character);
    EXPECT_EQ(inventory->ActiveIndex(), 1);
    EXPECT_EQ(inventory->InventorySlots[1].Id, "bat");
}

}  // namespace
