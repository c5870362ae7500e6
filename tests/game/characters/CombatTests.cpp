/*
 * Tests the combat component through its public calls: firing, reloading, refusals, timing, melee
 * and weapon changes. A person from the shared fixture gets a weapon through the inventory, and
 * the CountingMechanic on the weapon object counts the attacks that get through. Ammunition is
 * read from the weapon state and, where it matters, from the inventory slot too.
 */
#include <string>
#include <vector>

#include "CharacterTestSupport.h"

using namespace chars_test;

namespace {

class CombatTest : public CharacterWorld {
protected:
    // Returns null when the weapon in hand has no mechanic. The pointer belongs to the current
    // weapon object, so fetch it again after a weapon change.
    CountingMechanic* Mechanic(const Person& p) {
        return dynamic_cast<CountingMechanic*>(p.combat->WeaponMechanic());
    }
};

TEST_F(CombatTest, FireAndReloadTable) {
    enum Action { FIRE, RELOAD };
    struct Case {
        const char* name;
        int magazine, reserve;
        Action action;
        int attacks, magazineAfter, reserveAfter;
        bool reloading;
    };
    // A reload moves ammunition at once, though IsRecharging stays true. The magazine holds 10, so
    // 0 and 12 become 10 and 2, while 4 and 3 become 7 and 0 because the reserve runs out first.
    const Case cases[] = {
        {"fire with an empty magazine reloads instead", 0, 12, FIRE, 0, 10, 2, true},
        {"fire with ammunition", 5, 12, FIRE, 1, 4, 12, false},
        {"reload a part", 4, 3, RELOAD, 0, 7, 0, true},
        {"reload a full magazine is refused", 10, 5, RELOAD, 0, 10, 5, false},
        {"reload with no reserve is refused", 3, 0, RELOAD, 0, 3, 0, false},
        {"fire with nothing left", 0, 0, FIRE, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Person p = MakePerson({0, 0, 0}, 4, c.name);
        StepFrames(1);
        GiveRifle(p, c.magazine, c.reserve);
        ASSERT_NE(Mechanic(p), nullptr) << c.name;
        std::vector<int> totals;
        // Subscribed after the rifle is equipped, so totals holds only what the action itself
        // reports.
        p.combat->UpdateTotalAttackEvent.Add([&](int v) { totals.push_back(v); });
        if (c.action == FIRE)
            p.combat->Attack();
        else
            p.combat->Recharge();
        EXPECT_EQ(Mechanic(p)->attacks, c.attacks) << c.name;
        EXPECT_EQ(p.combat->WeaponState().CurrentAttack, c.magazineAfter) << c.name;
        EXPECT_EQ(p.combat->WeaponState().TotalAttack, c.reserveAfter) << c.name;
        EXPECT_EQ(p.combat->IsRecharging(), c.reloading) << c.name;
        // Firing with nothing left starts no reload but still reports a total of 0, exactly once.
        if (c.magazine == 0 && c.reserve == 0) {
            EXPECT_EQ(totals, std::vector<int>{0});
            EXPECT_EQ(p.inventory->InventorySlots[1].TotalAttack, 0);
        }
        if (c.reloading) {
            // The slot follows a reload at once.
            EXPECT_EQ(p.inventory->InventorySlots[1].CurrentAttack, c.magazineAfter) << c.name;
            EXPECT_EQ(p.inventory->InventorySlots[1].TotalAttack, c.reserveAfter) << c.name;
        }
        // The object goes at the end of a frame, so the StepFrames call in the next round
        // completes the removal.
        World().Destroy(p.go);
    }
}

TEST_F(CombatTest, AttackRefusals) {
    struct Case {
        const char* name;
        // A plain function pointer, so the setups can't capture anything and work on the person
        // alone.
        void (*setup)(Person&);
    };
    const Case cases[] = {
        {"inside a building", [](Person& p) { p.character->SetIsAtTheBuilding(true); }},
        {"ragdolled", [](Person& p) { p.ragdoll->IsRagdolled = true; }},
        {"dead", [](Person& p) { p.health->ReduceHP(1000); }},
        {"during the cooldown", [](Person& p) { p.combat->Attack(); }},
        {"during a reload", [](Person& p) { p.combat->Recharge(); }},
    };
    for (const Case& c : cases) {
        Person p = MakePerson({0, 0, 0}, 4, c.name);
        StepFrames(1);
        GiveRifle(p, 5, 20);
        c.setup(p);
        // Read after the setup because some setups change the numbers themselves: the cooldown
        // case has already fired once, leaving 4 in the magazine, and the reload case has filled
        // it to 10.
        const int before = Mechanic(p)->attacks;
        const int magazine = p.combat->WeaponState().CurrentAttack;
        p.combat->Attack();
        EXPECT_EQ(Mechanic(p)->attacks, before) << c.name;
        EXPECT_EQ(p.combat->WeaponState().CurrentAttack, magazine) << c.name;
        World().Destroy(p.go);
    }
}

TEST_F(CombatTest, AttacksStayRefusedForTheReloadTimeAndTheCooldownRunsOut) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    GiveRifle(p, 2, 20);
    p.combat->Attack();
    EXPECT_TRUE(p.combat->IsAttacking());
    EXPECT_GE(p.combat->AttackIndex(), 0);
    EXPECT_LE(p.combat->AttackIndex(), 2);
    EXPECT_FALSE(p.combat->IsIdleWeapon());
    // Just past the rifle's attack rate of 0.1 s, after which the attack index falls back to -1.
    StepSeconds(0.12f);
    EXPECT_EQ(p.combat->AttackIndex(), -1);
    p.combat->Recharge();
    // One of the 2 rounds was fired, so the reload takes 9 from the reserve of 20 to fill the
    // magazine.
    EXPECT_EQ(p.combat->WeaponState().CurrentAttack, 10);
    p.combat->Attack();
    EXPECT_EQ(Mechanic(p)->attacks, 1) << "the magazine is full, but the reload time runs";
    // Just past the reload time of 1.0 s, so the next attack goes through.
    StepSeconds(1.02f);
    p.combat->Attack();
    EXPECT_EQ(Mechanic(p)->attacks, 2);
}

TEST_F(CombatTest, MeleeBlowsReportTheMagazineButNotTheWeaponStat) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    int stats = 0;
    std::vector<int> magazines;
    p.combat->OnUpdateWeaponStatEvent.Add([&](int, int) { ++stats; });
    p.combat->UpdateCurrentAttackEvent.Add([&](int m) { magazines.push_back(m); });
    p.inventory->EquipWeapon(2, "BAT", 0, 0, true);
    for (int slot : {0, 2}) {
        p.inventory->SwitchIndex(slot);
        // No frame passes between the two blows, so the state left by the first is cleared by this
        // call and not by time.
        p.combat->ClearAttack();
        p.combat->Attack();
    }
    // The switch to slot 2 made a new weapon object whose count starts at zero, so the first blow
    // isn't in this number.
    EXPECT_EQ(Mechanic(p)->attacks, 1);
    EXPECT_EQ(stats, 0);
    EXPECT_EQ(magazines, (std::vector<int>{0, 0}));

    p.health->KillInstantly();
    StepFrames(1);
    EXPECT_EQ(p.combat->AttackIndex(), -1) << "a dead character's attack index from the next frame on";
}

TEST_F(CombatTest, AWeaponChangeReplacesTheWeaponObjectAndSetsUpItsMechanic) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    std::vector<std::string> made;
    p.combat->OnWeaponInstantiateEvt.Add([&](const std::string& id, engine::GameObject* go) {
        made.push_back(id + (go ? ":object" : ":none"));
    });
    // The object of the starting weapon, kept so that the checks below can tell it from its
    // replacement.
    engine::GameObject* hands = &p.hand->GetChild(0)->GetGameObject();
    GiveRifle(p, 3, 30);
    // Destruction waits for the frame's end, but the old weapon leaves the hand at once: a bone
    // binding in between would find two weapons under one name.
    ASSERT_EQ(p.hand->ChildCount(), 1u) << "only the new weapon under the hand";
    EXPECT_NE(&p.hand->GetChild(0)->GetGameObject(), hands);
    EXPECT_FALSE(hands->ActiveSelf());
    StepFrames(1);
    EXPECT_EQ(p.hand->ChildCount(), 1u) << "bare hands' object destroyed";
    EXPECT_NE(&p.hand->GetChild(0)->GetGameObject(), hands);
    BaseWeaponMechanic* m = p.combat->WeaponMechanic();
    ASSERT_NE(m, nullptr);
    // These values come from the RIFLE entry in the weapon library and must be on the mechanic as
    // soon as the weapon is switched.
    EXPECT_EQ(m->AttackDist, 60);
    EXPECT_EQ(m->AttackDmg, 18);
    EXPECT_EQ(m->Owner, p.character->id);
    EXPECT_EQ(p.combat->WeaponState().AttackPerRoundBeforeRecharge, 10);
    p.combat->SetAttackDirection({0, 0, 1});
    EXPECT_EQ(m->AttackDirection, glm::vec3(0, 0, 1));

    // A weapon without a template is still announced, with a null object, so listeners to
    // OnWeaponInstantiateEvt have to accept null.
    p.inventory->EquipWeapon(2, "NO_TEMPLATE", 1, 1, false);
    p.inventory->SwitchIndex(2);
    EXPECT_TRUE(p.combat->UnsyncWeapon());
    p.combat->Attack();  // refused without a mechanic
    EXPECT_EQ(made, (std::vector<std::string>{"RIFLE:object", "NO_TEMPLATE:none"}));
}

}  // namespace
