/*
 * Checks two ways of leaving rewards in the world. In the first, a kill event carries two ids, the
 * victim's role picks a chest, and the rolled item appears as a pooled pickup at the victim;
 * interacting with it pays into the profile or inventory and puts it back in the pool. In the
 * second, a RewardDropper creates item and weapon spawns around itself, either at random or from
 * an assigned list when its character dies. The fixtures build the registry and profile first,
 * since the people and the payouts depend on them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/world/rewards/DropableInteractiveSpawn.h"
#include "game/world/rewards/DroppableManager.h"
#include "game/world/rewards/ItemSpawn.h"
#include "game/world/rewards/RewardDropper.h"
#include "game/world/rewards/WeaponSpawn.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

using Drop = DroppableManager::ItemDrop;
using Role = Entity::EntityRole;

// Sets up what a kill drop needs: an id registry, a profile with a coin balance, and a tape of
// pickup notices.
class KillDrops : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // Added only when absent, so the profile never gets a second coin entry. Coins()
        // dereferences the lookup without a check and relies on this.
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        // Stores each notice as its plain text, so tests can compare both wording and order.
        notices.Watch(UIEvent::OnDropableNotif, [](const std::string& s) { return s; });
    }
    struct Person {
        Character* character = nullptr;
        CharacterInventory* inventory = nullptr;
        CharacterInteractor* interactor = nullptr;
        int id = 0;
    };
    // The registry hands out the id through p.id, and it is copied to the character because kill
    // events name people by id alone. Three empty slots are given so that a test can fill the
    // inventory by hand.
    Person MakePerson(const std::string& name, bool local, Role role, glm::vec3 at = glm::vec3(0)) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(at);
        Person p;
        p.character = go->AddComponent<Character>();
        p.character->IsLocal = local;
        p.character->SetRole(role);
        p.inventory = go->AddComponent<CharacterInventory>();
        p.inventory->InventorySlots = {InventorySlot{}, InventorySlot{}, InventorySlot{}};
        p.interactor = go->AddComponent<CharacterInteractor>();
        registry->RequestID(go, p.id);
        p.character->id = p.id;
        StepFrames(1);
        return p;
    }
    // Civilians roll chest 7 (coins 120 every time), officers chest 8 (the rifle); id 9 is a
    // kind no mapping names.
    DroppableManager* MakeManager(int initSize = 5) {
        auto table = std::make_shared<ItemDropTable>();
        // Each chest holds a single roll, and the coin and rifle rolls have equal lower and upper
        // amounts. The outcome is therefore certain although the manager draws at random.
        table->chests = {{7, 0, {{1, 10}}}, {8, 0, {{2, 10}}}, {9, 0, {{3, 10}}}};
        table->rolls = {{1, "MoneyPack", "coins", true, 120, 120},
                        {2, "ASSAULT_RIFLE", "rifle", true, 45, 45},
                        {3, "MYSTERY", "?", false, 1, 1}};
        engine::GameObject* go = CreateObject("Drops");
        // Kept inactive until every field is filled in, so that activation finds the table, the
        // pool size and the mappings already in place.
        go->SetActive(false);
        auto* m = go->AddComponent<DroppableManager>();
        m->dropTable = table;
        m->initSize = initSize;
        m->spawnTemplate = engine::TemplateRef{"templates/world/DropPickup.json"};
        // MoneyPack stands under both MONEY and BULLETS on purpose: the order of this list decides
        // which kind it counts as.
        m->dropMappings = {{Drop::MONEY, {"MoneyPack"}}, {Drop::WEAPON, {"ASSAULT_RIFLE"}}, {Drop::BULLETS, {"MoneyPack"}}};
        // POLICE is listed twice, with 8 ahead of 9, to show that the first match wins. DOCTOR is
        // the one role that leads to chest 9 and its unmapped item.
        m->roleMapping = {{7, Role::CIVILIAN}, {8, Role::POLICE}, {9, Role::POLICE}, {9, Role::DOCTOR}};
        go->SetActive(true);
        StepFrames(1);
        return m;
    }
    // Pooled pickups that are put away do not show up here, so the size of the result is the
    // number of drops on the ground.
    std::vector<DropableInteractiveSpawn*> Lying() {
        std::vector<DropableInteractiveSpawn*> out;
        for (auto* s : World().FindObjectsOfType<DropableInteractiveSpawn>()) out.push_back(s);
        return out;
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }

    EntityManager* registry = nullptr;
    ProgressManager* progress = nullptr;
    gridtown::testing::EventTape notices;
};

TEST_F(KillDrops, OnlyTheLocalPlayersKillsDropTheRolesChestAtTheVictim) {
    DroppableManager* manager = MakeManager();
    EXPECT_EQ(manager->SpawnList().size(), 5u);
    EXPECT_TRUE(Lying().empty()) << "the pool starts put away";
    Person player = MakePerson("Player", true, Role::CIVILIAN);
    Person npc = MakePerson("Npc", false, Role::CIVILIAN);
    Person victim = MakePerson("Victim", false, Role::CIVILIAN, glm::vec3(4, 0, 2));

    // Neither event may drop anything: the first killer is not the local player, and the second
    // names a victim id that was never registered.
    GameWorldEvent::OnKillEvent.Raise(npc.id, victim.id);
    GameWorldEvent::OnKillEvent.Raise(player.id, 424242);  // no such victim
    EXPECT_TRUE(Lying().empty());

    GameWorldEvent::OnKillEvent.Raise(player.id, victim.id);
    ASSERT_EQ(Lying().size(), 1u) << "one try, one pickup";
    DropableInteractiveSpawn* coin = Lying()[0];
    EXPECT_EQ(coin->dropID, "MoneyPack");
    EXPECT_EQ(coin->quantity, 120);
    EXPECT_LT(glm::distance(coin->GetTransform().GetPosition(), glm::vec3(4, 0, 2)), 1e-4f);

    // The same pickup is offered to the NPC first. It must stay on the ground, or the player would
    // have nothing left to collect.
    npc.interactor->Interact(coin);
    EXPECT_EQ(Lying().size(), 1u) << "an NPC leaves it";
    player.interactor->Interact(coin);
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(notices.entries, std::vector<std::string>({"+ 120 COIN"})) << "MONEY, the first mapping, not BULLETS";
    EXPECT_TRUE(Lying().empty()) << "back in the pool";

    // Six at once: the pool grows by one and keeps it.
    for (int i = 0; i < 6; ++i) GameWorldEvent::OnKillEvent.Raise(player.id, victim.id);
    // All five pooled pickups were free again, so six kills use those five and create one more.
    // The new one joins the list, which is why SpawnList also reads 6.
    EXPECT_EQ(Lying().size(), 6u);
    EXPECT_EQ(manager->SpawnList().size(), 6u);

    // The first mapping of a role counts; unmapped kinds vanish without a grant.
    EXPECT_EQ(manager->GetChestByRole(Role::POLICE), 8);
    EXPECT_EQ(manager->GetChestByRole(Role::SPECIAL_NPC), -1);
    victim.character->SetRole(Role::DOCTOR);
    GameWorldEvent::OnKillEvent.Raise(player.id, victim.id);
    // Six uncollected coin pickups are still lying about, so the new one is found by its id and
    // not by position.
    DropableInteractiveSpawn* mystery = nullptr;
    for (auto* s : Lying())
        if (s->dropID == "MYSTERY") mystery = s;
    ASSERT_NE(mystery, nullptr);
    player.interactor->Interact(mystery);
    EXPECT_FALSE(mystery->GetGameObject().ActiveSelf());
    // The mystery item leaves the ground but pays nothing, so the balance is still the 120 from
    // the first pickup.
    EXPECT_EQ(Coins(), 120);
}

TEST_F(KillDrops, WeaponDropsFillACarriedWeaponOrAFreeSlotAndAreTakenEvenWhenFull) {
    DroppableManager* manager = MakeManager();
    Person player = MakePerson("Player", true, Role::CIVILIAN);
    Person officer = MakePerson("Officer", false, Role::POLICE);
    // Taking the last entry works because each earlier drop has been picked up before the next
    // kill, which leaves one pickup lying.
    auto drop = [&] {
        GameWorldEvent::OnKillEvent.Raise(player.id, officer.id);
        return Lying().back();
    };
    std::vector<std::string> failures;
    DropableInteractiveSpawn* first = drop();
    first->UnablePickUpEvt.Add([&](const std::string& m) { failures.push_back(m); });
    player.interactor->Interact(first);
    // The rifle lands in slot 1 although slot 0 is empty too. The reference follows later changes
    // to that slot and stays valid as long as the vector is not resized.
    const InventorySlot& slot = player.inventory->InventorySlots[1];
    EXPECT_EQ(slot.Id, "ASSAULT_RIFLE");
    EXPECT_EQ(slot.TotalAttack, 45);
    player.interactor->Interact(drop());
    // A second rifle adds 45 rounds to the one carried and takes no new slot: 45 + 45 = 90. The
    // sum is checked so that the split between the two counters does not matter.
    EXPECT_EQ(slot.CurrentAttack + slot.TotalAttack, 90);
    EXPECT_EQ(notices.entries, std::vector<std::string>({"+ 1 ASSAULT_RIFLE", "+ 45 ammo for ASSAULT_RIFLE"}));

    // Full: the pickup goes all the same, with the failure told to its handler.
    player.inventory->InventorySlots[1].Id = "BAT";
    // With BAT written over the rifle in slot 1, no carried weapon matches the drop and neither of
    // these slots is free.
    player.inventory->InventorySlots[2].Id = "PISTOL";
    DropableInteractiveSpawn* full = drop();
    full->UnablePickUpEvt.Add([&](const std::string& m) { failures.push_back(m); });
    player.interactor->Interact(full);
    EXPECT_FALSE(full->GetGameObject().ActiveSelf());
    EXPECT_EQ(failures, std::vector<std::string>({"Inventory is full"}));

    // Reused from the pool, a pickup forgets the last drop's handlers.
    full->LoadData("MoneyPack", 5, nullptr, nullptr);
    // LoadData was given no handlers, so the one added above must be gone. The failure count
    // staying at 1 shows that it did not run again.
    full->GetGameObject().SetActive(true);
    player.interactor->Interact(full);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(manager->GetItemType("assault_rifle"), Drop::NONE) << "ids match exactly";
}

// Adds a bot with health and a RewardDropper on the same object, so that its death can set off the
// drop.
class Dropper : public KillDrops {
protected:
    RewardDropper* MakeDropper(bool autoAssign) {
        engine::GameObject* go = CreateObject("Bot");
        go->GetTransform().SetPosition(glm::vec3(10, 0, 0));
        go->SetActive(false);
        health = go->AddComponent<EntityHealth>();
        auto* d = go->AddComponent<RewardDropper>();
        for (const char* id : {"BAT", "PISTOL", "ASSAULT_RIFLE"}) {
            auto w = std::make_shared<WeaponData>();
            w->Id = id;
            d->WeaponCollection.push_back(w);
        }
        d->itemSpawn = engine::TemplateRef{"templates/world/ItemSpawn.json"};
        d->weaponSpawn = engine::TemplateRef{"templates/world/WeaponSpawn.json"};
        // Three copies of one template, so the death test can expect exactly three items.
        d->assignedItems = {d->itemSpawn, d->itemSpawn, d->itemSpawn};
        d->DropAutoAssign = autoAssign;
        go->SetActive(true);
        StepFrames(1);
        return d;
    }
    EntityHealth* health = nullptr;
};

// Four hundred draws make it very unlikely that a kind or a weapon is missed by chance. Lower
// bounds are inclusive and upper bounds exclusive: weapons 30 to 99, money 50 to 299, health 10 to
// 79.
TEST_F(Dropper, RandomRewardsStayInTheirRangesAndAnyWeaponCanDrop) {
    RewardDropper* dropper = MakeDropper(true);
    std::set<std::string> weapons;
    int coins = 0, healths = 0;
    for (int i = 0; i < 400; ++i) dropper->SpawnRandomReward();
    for (WeaponSpawn* w : World().FindObjectsOfType<WeaponSpawn>()) {
        weapons.insert(w->DataID);
        EXPECT_GE(w->Value, 30);
        EXPECT_LT(w->Value, 100);
        EXPECT_LT(glm::distance(w->GetTransform().GetPosition(), glm::vec3(10, 0.5f, 0)), 1e-4f);
    }
    for (ItemSpawn* s : World().FindObjectsOfType<ItemSpawn>()) {
        // WeaponSpawn derives from ItemSpawn, so the search returns weapons as well. They were
        // checked above against another range and would otherwise be counted as health.
        if (dynamic_cast<WeaponSpawn*>(s)) continue;
        const bool money = s->DropType == ItemDrop::MONEY;
        (money ? coins : healths)++;
        EXPECT_GE(s->Value, money ? 50 : 10);
        EXPECT_LT(s->Value, money ? 300 : 80);
    }
    // Comparing whole sets catches a random index that stops one short and never reaches
    // ASSAULT_RIFLE, the last entry.
    EXPECT_EQ(weapons, (std::set<std::string>{"BAT", "PISTOL", "ASSAULT_RIFLE"})) << "the last weapon drops too";
    // Loose on purpose: if the three kinds were equally likely, each would come up about 133 times
    // in 400.
    EXPECT_GT(coins, 50);
    EXPECT_GT(healths, 50);
}

TEST_F(Dropper, TheAssignedListScattersOnARingWhenTheCharacterDies) {
    MakeDropper(false);
    // Gives the bot health to lose first, so that the kill is a real change from alive to dead.
    health->SetCurrentHPUnclamped(50);
    health->KillInstantly();
    StepFrames(1);
    std::vector<ItemSpawn*> items = World().FindObjectsOfType<ItemSpawn>();
    ASSERT_EQ(items.size(), 3u);
    for (ItemSpawn* s : items) {
        const glm::vec3 p = s->GetTransform().GetPosition();
        EXPECT_NEAR(p.y, 0.5f, 1e-4f);
        // Measured on the ground plane, with the height checked separately: an item at (11.5, 0.5,
        // 0) is 1.5 from the bot and just passes.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(10, 0)), 1.5f + 1e-4f);
    }
}

}  // namespace
