/*
 * Exercises objects a character can act on or walk over: doors, windows, the wardrobe and pickups
 * for coins, health and weapons. The fixture builds the surroundings piece by piece: a person with
 * health, inventory and interactor, a profile with coins at zero, and a catalogue with one rifle.
 * Doors and windows are acted on directly and stepped through their swing, while pickups go
 * through the interactor. Removal of a pickup is checked after a further frame, since until then
 * it can still be met.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/entity/ICustomizationContext.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/world/rewards/DoorInteractive.h"
#include "game/world/rewards/ItemSpawn.h"
#include "game/world/rewards/WadrobeInteractive.h"
#include "game/world/rewards/WeaponSpawn.h"
#include "game/world/rewards/WindowInteractive.h"
#include "tests/support/WorldFixture.h"

namespace {

// The same rotation up to the transform's own normalisation.
bool SamePose(const glm::quat& a, const glm::quat& b) {
    // q and -q describe the same rotation, and their dot product is then near -1, hence the
    // absolute value.
    return std::fabs(glm::dot(a, b)) > 1 - 1e-6f;
}

class WorldObjects : public gridtown::testing::WorldFixture {
protected:
    struct Person {
        Character* character = nullptr;
        EntityHealth* health = nullptr;
        CharacterInventory* inventory = nullptr;
        CharacterInteractor* interactor = nullptr;
    };
    // A character with health 50, an inventory of hands plus two weapon slots, and an interactor.
    Person MakePerson(const std::string& name, bool local) {
        engine::GameObject* go = CreateObject(name);
        Person p;
        p.character = go->AddComponent<Character>();
        p.character->IsLocal = local;
        p.health = go->AddComponent<EntityHealth>();
        p.character->_health = engine::Ref<IObjectHealth>(static_cast<IObjectHealth*>(p.health));
        p.inventory = go->AddComponent<CharacterInventory>();
        // Slot 0 is the hands, so a picked-up weapon is expected in slot 1 and the inventory is
        // full once slots 1 and 2 are taken.
        p.inventory->InventorySlots = {InventorySlot{}, InventorySlot{}, InventorySlot{}};
        p.interactor = go->AddComponent<CharacterInteractor>();
        StepFrames(1);
        // Set after the frame, so that whatever the components do as they start is already behind
        // them. A health of 50 leaves room to see a gain of 25.
        p.health->SetCurrentHPUnclamped(50);
        return p;
    }
    ProgressManager* Progress() {
        auto* progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // The currency is added only if the profile lacks it, then set to zero either way, so the
        // tests can compare plain amounts.
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 0;
        return progress;
    }
    float Coins(ProgressManager* progress) { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    template <class T>
    T* Pickup(ItemDrop type, int value) {
        // Type and value are set after the component has been added, and no frame runs in between,
        // so the caller can still fill in fields such as DataID.
        auto* p = CreateObject("Pickup")->AddComponent<T>();
        p->DropType = type;
        p->Value = value;
        return p;
    }
    // A catalogue with the rifle (magazine 30).
    void Catalogue() {
        auto* data = CreateObject("Data")->AddComponent<DataManager>();
        data->Library = std::make_shared<WeaponDataLibrary>();
        auto rifle = std::make_shared<WeaponData>();
        rifle->Id = "ASSAULT_RIFLE";
        rifle->MagSize = 30;
        data->Library->Data.push_back(rifle);
        StepFrames(1);
    }
};

TEST_F(WorldObjects, ADoorActedOnTwiceWithinItsSwingOpensOnceAndLandsOnItsOpenPose) {
    auto* door = CreateObject("Door")->AddComponent<DoorInteractive>();
    engine::Transform* leaf = CreateChildAt(&door->GetTransform(), {0, 0, 0}, "Leaf");
    door->DoorTransform = leaf;
    door->openAngle = {0, 90, 0};
    door->interactTime = 1;
    StepFrames(1);
    EXPECT_EQ(leaf->GetLocalRotation(), glm::quat(1, 0, 0, 0)) << "starts shut without moving";

    door->OnInteract(nullptr);
    StepSeconds(0.5f);
    const float halfway = leaf->GetLocalEulerAngles().y;
    EXPECT_GT(halfway, 45) << "eases out: past half the angle at half the time";
    EXPECT_LT(halfway, 90);
    door->OnInteract(nullptr);  // ignored mid-swing
    // The flag turns at the start of the swing, not at its end. Had the second call counted, it
    // would be false again.
    EXPECT_TRUE(door->_isOpen);
    // Together 1.1 s, just past the swing time of 1 s.
    StepSeconds(0.6f);
    EXPECT_FALSE(door->IsMoving());
    EXPECT_EQ(door->_currentTime, 0);
    EXPECT_TRUE(SamePose(leaf->GetLocalRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))));

    // A swing time of 0 or less snaps to the target in one step.
    for (float time : {0.0f, -2.0f}) {
        door->interactTime = time;
        // Each pass turns the door over: it starts open, shuts at time 0 and opens again at -2.
        // That is why the expected pose is read from _isOpen.
        door->OnInteract(nullptr);
        StepFrames(1);
        EXPECT_FALSE(door->IsMoving()) << time;
        const glm::quat expected = door->_isOpen ? glm::quat(glm::radians(glm::vec3(0, 90, 0))) : glm::quat(1, 0, 0, 0);
        EXPECT_TRUE(SamePose(leaf->GetLocalRotation(), expected)) << time;
    }
}

TEST_F(WorldObjects, TwoWindowPanelsSlideInTheSameFramesAndBackShut) {
    auto* window = CreateObject("Window")->AddComponent<WindowInteractive>();
    window->interactTime = 0.5f;
    for (float x : {-0.5f, 0.5f}) {
        WindowInteractive::DoorGraphic panel;
        panel.DoorTransform = CreateChildAt(&window->GetTransform(), {x, 0, 0}, "Panel");
        // For a sliding window the two angle fields hold local positions: the panel at -0.5 opens
        // to -1.5, the one at 0.5 to 1.5.
        panel.CloseAngle = {x, 0, 0};
        panel.OpenAngle = {x * 3, 0, 0};
        window->doors.push_back(panel);
    }
    StepFrames(1);
    window->OnInteract(nullptr);
    int frames = 0;
    // The limit of 100 frames ends the loop if the window should never stop moving.
    while (window->IsMoving() && frames < 100) {
        StepFrames(1);
        ++frames;
        const float a = window->doors[0].DoorTransform->GetLocalPosition().x;
        const float b = window->doors[1].DoorTransform->GetLocalPosition().x;
        // The panels mirror each other, so equal distances in each frame show that they move
        // together and not one after the other.
        EXPECT_FLOAT_EQ(-a, b) << "frame " << frames;
        // Holds from the first frame on, so movement begins at once and never passes back over the
        // shut position.
        EXPECT_LT(a, -0.5f) << "frame " << frames;
    }
    EXPECT_EQ(window->doors[0].DoorTransform->GetLocalPosition(), glm::vec3(-1.5f, 0, 0));
    EXPECT_EQ(window->doors[1].DoorTransform->GetLocalPosition(), glm::vec3(1.5f, 0, 0));
    window->OnInteract(nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(window->doors[1].DoorTransform->GetLocalPosition(), glm::vec3(0.5f, 0, 0));
}

class TestCustomizationContext : public engine::Component, public ICustomizationContext {
public:
    void OnEnter() override { ++enters; }
    int enters = 0;
};

TEST_F(WorldObjects, TheWardrobeOpensTheScreenForAnyInteractorAndLogsOnceWithoutOne) {
    auto* wardrobe = CreateObject("Wardrobe")->AddComponent<WadrobeInteractive>();
    Person npc = MakePerson("Npc", false);
    wardrobe->OnInteract(npc.interactor);
    // Both calls come before any context exists and must get by without one.
    wardrobe->OnInteract(npc.interactor);
    EXPECT_TRUE(Logged("no customisation context"));

    auto* context = CreateObject("Context")->AddComponent<TestCustomizationContext>();
    // The same wardrobe finds the context that was created after its failed attempts, so the
    // earlier failure is not kept. The person is not the local one, which makes no difference
    // here.
    wardrobe->OnInteract(npc.interactor);
    EXPECT_EQ(context->enters, 1);
}

TEST_F(WorldObjects, CoinAndHealthPickupsPayTheLocalPlayerAndGo) {
    ProgressManager* progress = Progress();
    Person player = MakePerson("Player", true);
    auto* coins = Pickup<ItemSpawn>(ItemDrop::MONEY, 120);
    player.interactor->Interact(coins);
    // A later physics step of the same frame meets it again before it is destroyed.
    player.interactor->Interact(coins);
    // 120 and not 240: the pickup pays once even though it was met twice before it was removed.
    EXPECT_EQ(Coins(progress), 120);
    StepFrames(1);
    EXPECT_EQ(World().FindObjectOfType<ItemSpawn>(true), nullptr) << "the pickup is gone";

    auto* pack = Pickup<ItemSpawn>(ItemDrop::HEALTH, 25);
    player.interactor->Interact(pack);
    EXPECT_EQ(player.health->currentHP(), 75);
    StepFrames(1);
    // Zero is set directly, without a killing hit, so the refusal below depends on the health
    // value itself.
    player.health->SetCurrentHPUnclamped(0);
    auto* late = Pickup<ItemSpawn>(ItemDrop::HEALTH, 25);
    player.interactor->Interact(late);
    EXPECT_EQ(player.health->currentHP(), 0) << "no health for the dead";
}

TEST_F(WorldObjects, AnNpcWalkingOverPickupsLeavesThemAndGainsNothing) {
    ProgressManager* progress = Progress();
    Catalogue();
    Person npc = MakePerson("Npc", false);
    auto* coins = Pickup<ItemSpawn>(ItemDrop::MONEY, 120);
    auto* pack = Pickup<ItemSpawn>(ItemDrop::HEALTH, 25);
    auto* gun = Pickup<WeaponSpawn>(ItemDrop::WEAPON, 60);
    gun->DataID = "ASSAULT_RIFLE";
    for (Interactive* p : {static_cast<Interactive*>(coins), static_cast<Interactive*>(pack),
                           static_cast<Interactive*>(gun)})
        npc.interactor->Interact(p);
    // The frame gives a wrongly used pickup the time to disappear before the count below.
    StepFrames(1);
    EXPECT_EQ(Coins(progress), 0);
    EXPECT_EQ(npc.health->currentHP(), 50);
    EXPECT_TRUE(npc.inventory->InventorySlots[1].IsUnequip());
    // The weapon pickup is found as an ItemSpawn too, so all three are counted here.
    EXPECT_EQ(World().FindObjectsOfType<ItemSpawn>().size(), 3u);
}

TEST_F(WorldObjects, AWeaponPickupEquipsOrAddsRoundsAndStaysWhileTheInventoryIsFull) {
    Catalogue();
    Person player = MakePerson("Player", true);
    auto* first = Pickup<WeaponSpawn>(ItemDrop::WEAPON, 60);
    first->DataID = "ASSAULT_RIFLE";
    player.interactor->Interact(first);
    // A reference into the inventory, so the later checks see the current rounds. It stays valid
    // because the slot list is not resized.
    const InventorySlot& slot = player.inventory->InventorySlots[1];
    EXPECT_EQ(slot.Id, "ASSAULT_RIFLE");
    // The rounds are split between the two fields, so the sum is compared: 60 from the first
    // pickup, then 60 + 40 = 100 after the second.
    EXPECT_EQ(slot.CurrentAttack + slot.TotalAttack, 60);
    EXPECT_TRUE(Logged("gun drop data.Id = ASSAULT_RIFLE"));
    StepFrames(1);

    auto* second = Pickup<WeaponSpawn>(ItemDrop::WEAPON, 40);
    second->DataID = "ASSAULT_RIFLE";
    player.interactor->Interact(second);
    EXPECT_EQ(slot.CurrentAttack + slot.TotalAttack, 100) << "a carried weapon gets Value rounds";
    StepFrames(1);
    EXPECT_EQ(World().FindObjectOfType<WeaponSpawn>(true), nullptr);

    // Full: both weapon slots hold something else.
    player.inventory->InventorySlots[1].Id = "BAT";
    player.inventory->InventorySlots[2].Id = "PISTOL";
    auto* third = Pickup<WeaponSpawn>(ItemDrop::WEAPON, 40);
    third->DataID = "ASSAULT_RIFLE";
    player.interactor->Interact(third);
    StepFrames(1);
    EXPECT_EQ(World().FindObjectOfType<WeaponSpawn>(), third) << "stays to be tried again";

    // Unknown to the catalogue: stays, said once.
    ClearLog();
    third->DataID = "NO_SUCH_GUN";
    player.interactor->Interact(third);
    player.interactor->Interact(third);
    StepFrames(1);
    EXPECT_EQ(World().FindObjectOfType<WeaponSpawn>(), third);
    // Two attempts with the unknown id leave one error, so a player standing on the pickup does
    // not flood the log.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(WorldObjects, ANegativePickupValueIsRefusedAtLoad) {
    engine::Value json;
    std::string error;
    ASSERT_TRUE(engine::Value::Parse(R"({"DropType": 0, "Value": -50})", json, error)) << error;
    auto* pickup = CreateObject("Pickup")->AddComponent<ItemSpawn>();
    engine::ContentReadContext ctx;
    // Reading still succeeds with the bad value: it is replaced by 0 and logged, and the object is
    // not rejected as a whole.
    ASSERT_TRUE(ItemSpawn::StaticType().ReadFields(pickup, json, ctx));
    EXPECT_EQ(pickup->Value, 0);
    EXPECT_TRUE(Logged("negative Value -50"));
}

}  // namespace
