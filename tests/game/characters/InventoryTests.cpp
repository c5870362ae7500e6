/*
 * Exercises a character's weapon slots: filling them, cycling and switching the active one, and
 * counting ammunition. The active index is 0 with bare hands, and the tests put weapons into slots
 * 1 to 3. A slot keeps the rounds in the magazine apart from the reserve, while the ammunition
 * event reports both as one sum. Changes to the active slot also reach the combat component, which
 * has its own copy of the numbers.
 */
#include <string>
#include <vector>

#include "CharacterTestSupport.h"

using namespace chars_test;

namespace {

using InventoryTest = CharacterWorld;

TEST_F(InventoryTest, EquipWeaponSplitsTheTotalAndAddsToAWeaponAlreadyHeld) {
    Person p = MakePerson({0, 0, 0});
    std::vector<std::string> written;
    p.inventory->OnUpdateWeaponSlot.Add(
        [&](const std::string& id, int total) { written.push_back(id + " " + std::to_string(total)); });
    struct Case {
        int magazine, total, expectMagazine, expectReserve;
    };
    int n = 0;
    // The magazine takes as much of the total as it can hold and the reserve gets the rest: 30 of
    // 100 leaves 70, while a total of 20 leaves nothing.
    for (const Case& c : {Case{30, 20, 20, 0}, Case{30, 100, 30, 70}, Case{0, 100, 0, 100}}) {
        // Each round uses a new id, because an id already held would be topped up instead of
        // replacing what is in slot 2.
        p.inventory->EquipWeapon(2, "GUN" + std::to_string(++n), c.magazine, c.total, false);
        EXPECT_EQ(p.inventory->InventorySlots[2].CurrentAttack, c.expectMagazine);
        EXPECT_EQ(p.inventory->InventorySlots[2].TotalAttack, c.expectReserve);
    }
    EXPECT_EQ(written.size(), 3u);

    // Slot 3 starts with 10 + 40. The second call asks for slot 1, but its 40 rounds join the
    // reserve in slot 3: 40 + 40 = 80.
    p.inventory->EquipWeapon(3, "RIFLE", 10, 50, false);
    written.clear();
    p.inventory->EquipWeapon(1, "RIFLE", 10, 40, false);
    EXPECT_EQ(p.inventory->InventorySlots[3].TotalAttack, 80) << "the whole total goes to the reserve";
    EXPECT_TRUE(p.inventory->InventorySlots[1].IsUnequip());
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(p.inventory->ActiveIndex(), 0) << "the active slot does not change";
}

TEST_F(InventoryTest, ChangeWeaponWrapsAndSkipsToBareHandsAtAGap) {
    Person p = MakePerson({0, 0, 0}, 3);
    p.inventory->EquipWeapon(1, "RIFLE", 5, 10, false);
    p.inventory->EquipWeapon(2, "BAT", 0, 0, true);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        p.inventory->ChangeWeapon();
        visited.push_back(p.inventory->ActiveIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0}));

    // With slot 2 emptied, the change from slot 1 goes to 0, where it went to 2 before.
    p.inventory->InventorySlots[2].Reset();
    p.inventory->SwitchIndex(1);
    p.inventory->ChangeWeapon();
    EXPECT_EQ(p.inventory->ActiveIndex(), 0);
}

TEST_F(InventoryTest, SwitchIndexRaisesTheWeaponChangeBeforeTheMeleeFlagsChange) {
    Person p = MakePerson({0, 0, 0});
    p.inventory->EquipWeapon(1, "RIFLE", 5, 10, false);
    std::vector<std::string> tape;
    // The flags are read while the event is being raised, so each line records what a listener
    // sees at that moment. "change RIFLE" still says hand because the flags follow it.
    p.inventory->OnWeaponChangeEvt.Add([&](const std::string& id, int mag, int res) {
        tape.push_back("change " + id + " " + std::to_string(mag) + "/" + std::to_string(res) +
                       (p.inventory->IsHandMelee() ? " hand" : " weapon") +
                       (p.combat->WeaponMechanic() ? "" : " (combat replaced it)"));
    });
    p.inventory->OnMeleeEvent.Add([&](bool bare) {
        tape.push_back(std::string("melee ") + (bare ? "true" : "false") +
                       (p.inventory->IsHandMelee() ? " hand" : " weapon"));
    });
    p.inventory->SwitchIndex(1);
    p.inventory->SwitchIndex(1);  // already active: nothing
    // Going back to bare hands reports an empty id and 0/0, hence the two spaces in the expected
    // line.
    p.inventory->ForceResetInventory();
    EXPECT_EQ(tape, (std::vector<std::string>{"change RIFLE 5/5 hand", "melee false weapon",
                                              "change  0/0 weapon", "melee true hand"}));
    EXPECT_TRUE(p.inventory->IsMelee());
    EXPECT_EQ(p.inventory->InventorySlots[1].Id, "RIFLE") << "slots kept";
}

TEST_F(InventoryTest, AmmunitionQueries) {
    Person p = MakePerson({0, 0, 0}, 3);
    StepFrames(1);
    p.inventory->EquipWeapon(2, "BAT", 0, 0, true);
    EXPECT_TRUE(p.inventory->IsOutOfAmmo()) << "melee weapons do not count";
    int index = -1;
    EXPECT_TRUE(p.inventory->IsHavingWeapon(index));
    EXPECT_EQ(index, 2);

    std::vector<std::string> ammo;
    p.inventory->OnUpdateAmmoEvt.Add(
        [&](const std::string& id, int total) { ammo.push_back(id + " " + std::to_string(total)); });
    // A melee slot takes no ammunition: neither the count nor the event reacts.
    p.inventory->AddAmmoByIndex(2, 50);
    EXPECT_TRUE(ammo.empty());
    EXPECT_EQ(p.inventory->InventorySlots[2].TotalAttack, 0);

    p.inventory->EquipWeapon(1, "RIFLE", 4, 10, false);
    p.inventory->SwitchIndex(1);
    std::vector<int> stats;
    // Packs both numbers into one: 4 in the magazine and 26 in reserve give 4026.
    p.combat->OnUpdateWeaponStatEvent.Add([&](int mag, int res) { stats.push_back(mag * 1000 + res); });
    // The rifle has 4 + 6, and the 20 go to the reserve: 26 there, 30 in the event.
    p.inventory->AddAmmo("RIFLE", 20);
    EXPECT_EQ(ammo, std::vector<std::string>{"RIFLE 30"});
    EXPECT_EQ(p.combat->WeaponState().TotalAttack, 26) << "the combat copy follows the active slot";
    EXPECT_EQ(stats, std::vector<int>{4026});
    p.inventory->AddAmmo("PISTOL", 20);  // not held
    EXPECT_EQ(ammo.size(), 1u);

    // index holds 2 from the query above, so the 0 is written by the refusal itself.
    EXPECT_FALSE(p.inventory->CanEquip("PISTOL", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(p.inventory->CanEquip("BAT", index));
    EXPECT_EQ(index, 2);

    // Unlike ForceResetInventory, this empties the slots as well.
    p.inventory->ResetInventory();
    EXPECT_TRUE(p.inventory->InventorySlots[1].IsUnequip());
    EXPECT_EQ(p.inventory->ActiveIndex(), 0);
}

}  // namespace
