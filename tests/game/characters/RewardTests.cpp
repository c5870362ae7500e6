/*
 * Checks how characters react to received items, an explosion and a heal station. The fixture adds
 * a shop manager whose library knows four items of three types, which is what a received id is
 * matched against. Each test makes its own person, steps at least one frame so the components can
 * start, then raises an event or calls a method and reads the resulting slots, velocity or health.
 */
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "game/characters/CharacterEventController.h"
#include "game/characters/HealingModule.h"
#include "game/characters/ICharacterCustomize.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/framework/items/ShopItemManager.h"

using namespace chars_test;

namespace {

// Counts profile loads, so a test can tell a single outfit change from none or several.
class TestCustomize : public engine::Component, public ICharacterCustomize {
public:
    int loads = 0;
    void LoadCurrentProfile() override { ++loads; }
};

class RewardTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        auto lib = std::make_shared<ResourceLibaryData>();
        auto type = [](TypeData::ItemType t) {
            auto d = std::make_shared<TypeData>();
            d->Type = t;
            return d;
        };
        auto firearm = type(TypeData::ItemType::FIREARMS), outfit = type(TypeData::ItemType::OUTFIT),
             melee = type(TypeData::ItemType::MELEE);
        auto item = [&](const std::string& id, std::shared_ptr<TypeData> t) {
            auto i = std::make_shared<ItemData>();
            i->ItemId = id;
            i->TypeData = std::move(t);
            lib->ItemDatas.push_back(i);
        };
        // These four ids are all the library holds. "CAR", used below, has no entry, which covers
        // an id that cannot be found here.
        item("RIFLE", firearm);
        item("SMG", firearm);
        item("SUIT", outfit);
        item("BAT", melee);
        CreateObject("Shop")->AddComponent<ShopItemManager>()->resourceLibaryData = lib;
    }
};

TEST_F(RewardTest, ReceivedFirearmsAndOutfitsAreEquippedAndWorn) {
    Person p = MakePerson({0, 0, 0}, 3);
    auto* customize = p.go->AddComponent<TestCustomize>();
    p.go->AddComponent<CharacterEventController>();
    // Lets the event controller start before the item event is raised.
    StepFrames(1);

    GameWorldEvent::OnReceivedItemEvt.Raise({"BAT", "CAR"});
    EXPECT_TRUE(p.inventory->InventorySlots[1].IsUnequip()) << "melee weapons and vehicles change nothing";
    EXPECT_EQ(customize->loads, 0);

    p.inventory->EquipWeapon(2, "SMG", 5, 5, false);
    p.inventory->EquipWeapon(2, "RIFLE", 5, 5, false);  // replaces SMG: RIFLE now held in slot 2
    // Two firearms arrive together with one outfit, and the test accepts either firearm as the one
    // handed out. SMG is no longer held, so it would land in the free slot 1 with nothing loaded
    // and 100 in reserve; otherwise the rifle in slot 2 is checked.
    GameWorldEvent::OnReceivedItemEvt.Raise({"RIFLE", "SMG", "SUIT"});
    const InventorySlot& s1 = p.inventory->InventorySlots[1];
    const InventorySlot& s2 = p.inventory->InventorySlots[2];
    if (s1.Id == "SMG") {
        EXPECT_EQ(s1.CurrentAttack, 0);
        EXPECT_EQ(s1.TotalAttack, 100);
    } else {
        EXPECT_EQ(s2.TotalAttack, 100) << "the held weapon gains 100 reserve shots";
    }
    EXPECT_EQ(p.inventory->ActiveIndex(), 1) << "switched to slot 1 either way";
    // One outfit among three ids gives one load; the firearms add none.
    EXPECT_EQ(customize->loads, 1);
}

TEST_F(RewardTest, ExplosionPushesOnlyCharactersWithAMotor) {
    Floor({0, -0.5f, 0}, {100, 1, 100});
    Person p = MakePerson({0, 0, 0});
    engine::GameObject* statue = CreateObject("Statue");
    auto* effector = statue->AddComponent<CharacterEnvironmentEffector>();
    StepFrames(3);
    // The statue has an effector but no motor to push, so the point is that the call returns
    // normally.
    effector->AddExplosionForce(5, 10, {0, 0, 0});
    EXPECT_EQ(effector->DetectionType(), DetectionType::CHARACTER);

    // The blast lies 2 units behind the person on z, so "away" means +z, and a clear upward throw
    // is expected as well.
    p.go->GetComponent<CharacterEnvironmentEffector>()->AddExplosionForce(10, 4, {0, 0, -2});
    const glm::vec3 v = p.motor->GetVelocity();
    EXPECT_GT(v.y, 4.0f);
    EXPECT_GT(v.z, 0.0f) << "pushed away from the blast";
    EXPECT_GT(p.motor->UnconstrainedTime(), 0);
}

TEST_F(RewardTest, TheHealStationRefillsThenCoolsDown) {
    Person p = MakePerson({0, 0, 0});
    // Healing() takes no argument; the person it refills is the one registered here as local.
    registry->SetLocalCharacter(p.character);
    auto* station = CreateObject("Heal")->AddComponent<HealingModule>();
    station->timer = 30;
    StepFrames(1);
    EXPECT_TRUE(station->CanInteract());
    // Progress runs from 0 just after use to 1 when ready, and a station that was never used
    // counts as ready.
    EXPECT_EQ(station->CooldownProgress(), 1);

    station->Healing();  // at full health: still starts the cooldown
    EXPECT_FALSE(station->CanInteract());
    EXPECT_EQ(station->CooldownProgress(), 0);
    // 15 s of a 30 s cooldown reads as 0.5.
    StepSeconds(15);
    EXPECT_NEAR(station->CooldownProgress(), 0.5f, 0.01f);

    p.health->SetcurrentHP(20);
    // Together with the 15 s above this makes 30.1 s, just past the cooldown, with a margin for
    // rounding in the steps.
    StepSeconds(15.1f);
    ASSERT_TRUE(station->CanInteract());
    station->Healing();
    EXPECT_EQ(p.health->currentHP(), 100);
    EXPECT_TRUE(Logged("Start Healing"));

    // With no cooldown length there is nothing to divide the elapsed time by, so the station must
    // report ready straight after use, without a frame in between.
    station->timer = 0;
    station->Healing();
    EXPECT_EQ(station->CooldownProgress(), 1) << "a zero cooldown reads as ready";
    EXPECT_TRUE(station->CanInteract());
}

}  // namespace
