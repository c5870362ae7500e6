/*
 * Covers the progress manager's whole life: loading a stored profile over the catalogue, changing
 * it, and writing it back. Most changes only raise a save flag, which the next frame turns into a
 * write, so tests step a frame to clear the flag before they check who sets it. Purchases and some
 * other changes write at once. Anything a test wants loaded, whether stored text or catalogue
 * edits, must be in place before AddProgressManager.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/prefs/JsonRecord.h"
#include "game/framework/Initialization.h"
#include "tests/engine/prefs/PrefsTestUtil.h"
#include "tests/game/framework/SavedStateTestUtil.h"
#include "tests/support/LogCapture.h"

namespace {

using Progress = SavedStateTest;

// The coin currency must be in the profile, because the lookup result is used without a null
// check.
float Coins(ProgressManager* pm) {
    return pm->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount;
}

TEST_F(Progress, CurrencyUpdatesAreFlooredAtZeroAndAnExplicitSetIsNot) {
    struct Case {
        float start, change, expected;
    };
    auto* pm = AddProgressManager();
    for (Case k :
         {Case{300, -500, 0}, Case{300, -300, 0}, Case{300, -100, 200}, Case{0, 50, 50}, Case{-5, 1, 0}}) {
        pm->SetCurrenccy("COIN_TYPE", k.start);
        // A negative start is floored as well: -5 + 1 is -4, which becomes 0.
        pm->UpdateCurrency("COIN_TYPE", k.change);
        EXPECT_EQ(Coins(pm), k.expected) << k.start << " + " << k.change;
    }
    pm->SetCurrenccy("COIN_TYPE", -5);
    EXPECT_EQ(Coins(pm), -5);
    // The frame writes the negative balance and clears the flag, which the SaveFlag check further
    // down depends on.
    StepFrames(1);
    EXPECT_NE(Stored().find(R"({"Id":"COIN_TYPE","Ammount":-5})"), std::string::npos);
    // An id the profile does not hold changes nothing and raises nothing.
    int raised = 0;
    pm->OnUpdateCurrency.Add([&] { ++raised; });
    pm->UpdateCurrency("NOPE", 10);
    pm->SetCurrenccy("NOPE", 10);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(pm->SaveFlag());
    // UpdateCurrency raises before it flags; SetCurrenccy flags first.
    std::vector<bool> flagSeen;
    // The handler samples the flag at the moment of the event, which reveals whether it was raised
    // before or after.
    pm->OnUpdateCurrency.Add([&] { flagSeen.push_back(pm->SaveFlag()); });
    pm->UpdateCurrency("COIN_TYPE", 1);
    // Clears the flag left by UpdateCurrency; otherwise the second sample would be true whichever
    // order SetCurrenccy used.
    StepFrames(1);
    pm->SetCurrenccy("COIN_TYPE", 1);
    EXPECT_EQ(flagSeen, (std::vector<bool>{false, true}));
}

TEST_F(Progress, BuyItemChargesOnlyTheFirstPriceAndRefusesWhatItCannotSell) {
    auto* pm = AddProgressManager();
    struct Case {
        const char* offer;
        float coins, gems;
        bool bought;
        float coinsAfter;
    };
    // The rows share one profile, so their order matters. Row two is refused with 500 coins
    // because row one already bought the shirt. Row three is one coin short, and its 10 gems do
    // not make up for it; row four buys the same outfit with exactly 100.
    for (Case k : {Case{"shop_shirt_02", 100, 0, true, 0}, Case{"shop_shirt_02", 500, 0, false, 500},
                   Case{"shop_outfit_01", 99, 10, false, 99}, Case{"shop_outfit_01", 100, 0, true, 0},
                   Case{"shop_nothing", 1000, 0, false, 1000}, Case{"shop_shirt_02", 99, 0, false, 99}}) {
        pm->SetCurrenccy("COIN_TYPE", k.coins);
        pm->SetCurrenccy("GEM_TYPE", k.gems);
        // Setting the balances raises the flag too; this frame clears it, so the flag checked
        // below can only come from BuyItem.
        StepFrames(1);
        // Starts as true so that a refusal has to write false into it, and not merely leave it
        // alone.
        bool bought = true;
        pm->BuyItem(k.offer, bought);
        EXPECT_EQ(bought, k.bought) << k.offer << " with " << k.coins;
        EXPECT_EQ(Coins(pm), k.coinsAfter) << k.offer << " with " << k.coins;
        EXPECT_EQ(pm->SaveFlag(), k.bought) << k.offer;
        EXPECT_EQ(pm->CurrentProfile().GetCurrency("GEM_TYPE")->Ammount, k.gems)
            << "the second price is never charged";
    }
    EXPECT_TRUE(pm->IsHaveItem("shirt_02"));
    EXPECT_TRUE(pm->IsHaveItem("outfit_01"));
}

TEST_F(Progress, BuyingACarAddsItsRecordAndPartsNeedASelectedCar) {
    auto* pm = AddProgressManager();
    pm->SetCurrenccy("COIN_TYPE", 1000);
    bool bought = false;
    pm->BuyPartItem("shop_wheel_02", bought);
    EXPECT_FALSE(bought);
    EXPECT_EQ(Coins(pm), 1000) << "no selected car: refused before anything is charged";

    // The car costs 500 and the wheel bought later 50, which is how 1000 coins become the 450
    // checked below.
    pm->BuyItem("shop_car_01", bought);
    ASSERT_TRUE(bought);
    ASSERT_EQ(pm->CurrentProfile().carCustomizes.size(), 1u);
    EXPECT_EQ(pm->CurrentProfile().carCustomizes[0].parts, (std::vector<VehiclePart>{{"Wheel", "wheel_01"}}));
    EXPECT_EQ(pm->GetCurrentCar(), nullptr) << "owned is not selected";
    pm->UpdateCustomize("car_01");
    EXPECT_EQ(pm->GetCurrentVehicleId(), "car_01");
    ASSERT_NE(pm->GetCurrentCar(), nullptr);

    pm->BuyPartItem("shop_wheel_02", bought);
    EXPECT_TRUE(bought);
    EXPECT_EQ(Coins(pm), 450);
    EXPECT_TRUE(pm->IsHavePartItem("wheel_02"));
    pm->BuyPartItem("shop_wheel_02", bought);
    EXPECT_FALSE(bought) << "an owned part is not bought twice";
    // Buying a part only adds it to the owned ones; UpdateCarCustomize is what fits it, and it
    // takes the place of wheel_01 in the slot.
    EXPECT_FALSE(pm->IsPartEquip("wheel_02"));
    pm->UpdateCarCustomize("wheel_02");
    EXPECT_TRUE(pm->IsPartEquip("wheel_02"));
    EXPECT_FALSE(pm->IsPartEquip("wheel_01"));
    // Empties the slot but keeps its entry, so the fitted part reads as an empty id and not as a
    // missing one.
    pm->UpdateCarCustomizetab("Wheel");
    EXPECT_EQ(pm->GetCurrentCar()->TryGetCurrenPartbyType("Wheel")->id, "");
    // wheel_01 is no longer fitted at this point, so the answer does not depend on the slot.
    EXPECT_TRUE(pm->ContainCarCustomize("wheel_01"));
    pm->UpdateCarCustomize("decal_01");  // the car has no fitted "Decal" entry, only its colouring slot
    // Still the emptied wheel slot and the colouring slot: a part without a matching slot does not
    // add one.
    EXPECT_EQ(pm->GetCurrentCar()->CurrentParts.size(), 2u);
}

TEST_F(Progress, InventoryAndWeaponOperationsSetTheFlagOnlyWhereTheyShould) {
    auto* pm = AddProgressManager();
    StepFrames(1);
    // An id outside the catalogue does enter the inventory but raises no flag, so by itself it
    // does not cause a write.
    pm->AddInventory("not_in_catalogue");
    EXPECT_TRUE(pm->IsHaveItem("not_in_catalogue"));
    EXPECT_FALSE(pm->SaveFlag());
    pm->AddInventory("shirt_02");
    EXPECT_TRUE(pm->SaveFlag());
    StepFrames(1);

    // The unknown id is dropped, and the type "Rifle" is looked up from the catalogue. Equipping a
    // weapon that has no ammunition record also creates one with 100 rounds.
    pm->UpdateWeaponEquip({"rifle_01", "unknown"});
    EXPECT_EQ(pm->GetWeaponEquip(), (std::vector<PlayerCustomize>{{"Rifle", "rifle_01"}}));
    ASSERT_NE(pm->TryGetWeaponAmmo("rifle_01"), nullptr);
    EXPECT_EQ(pm->TryGetWeaponAmmo("rifle_01")->Ammo, 100);
    StepFrames(1);
    // AddWeapon adds to an existing record, 100 + 20 = 120, while SetWeaponInvent and UpdateWeapon
    // replace the count. Of these three, only UpdateWeapon raises the flag here.
    pm->AddWeapon("rifle_01", 20);
    EXPECT_EQ(pm->TryGetWeaponAmmo("rifle_01")->Ammo, 120);
    EXPECT_FALSE(pm->SaveFlag()) << "more ammunition for a known weapon waits for the next write";
    pm->SetWeaponInvent("rifle_01", 5);
    EXPECT_FALSE(pm->SaveFlag());
    pm->UpdateWeapon("rifle_01", 6);
    EXPECT_TRUE(pm->SaveFlag());
    // A weapon without a record gets one that starts at the given count.
    pm->AddWeapon("pistol_01", 9);
    EXPECT_EQ(pm->TryGetWeaponAmmo("pistol_01")->Ammo, 9);

    pm->UpdateCustomize("Outfit", "outfit_01");
    EXPECT_TRUE(pm->ContainCustomize("outfit_01"));
    // With one argument the type comes from the catalogue, so the shirt lands in the "Shirt"
    // entry. No frame is stepped before the stored text is checked.
    pm->UpdateCustomize("shirt_02");
    EXPECT_EQ(pm->CurrentProfile().GetPlayerCustomize("Shirt")->Id, "shirt_02");
    EXPECT_NE(Stored().find(R"({"TypeId":"Shirt","Id":"shirt_02"})"), std::string::npos) << "written at once";
    pm->UpdateHairCustomize("hair_01", "red");
    EXPECT_EQ(pm->CurrentProfile().hairCustomize.idColorHair, "red");
}

class ProgressQuarterSecondFrames : public SavedStateTest {
protected:
    ProgressQuarterSecondFrames() {
        // 0.25 is exact in binary, so 120 frames add up to exactly 30 s and the frame counts below
        // cannot drift. The constructor runs before SetUp.
        config.fixedDeltaTime = 0.25f;
    }  // StepFrames steps quarter-second frames
};

TEST_F(ProgressQuarterSecondFrames, WritesOnTheFirstFrameEvery30SecondsAndForTheFlag) {
    auto* pm = AddProgressManager();
    int writes = 0;
    ProgressManager::OnProfileWriting.Add(pm, [&](const std::string&) { ++writes; });
    StepFrames(1);
    EXPECT_EQ(writes, 1) << "first frame";
    // Frames 2 to 120 pass without a write. Frame 121 comes 120 × 0.25 = 30 s after the first
    // write and brings the second.
    StepFrames(119);
    EXPECT_EQ(writes, 1);
    StepFrames(1);
    EXPECT_EQ(writes, 2) << "30 s later";
    pm->UpdateCurrency("COIN_TYPE", 5);
    pm->UpdateCurrency("COIN_TYPE", 5);
    StepFrames(1);
    EXPECT_EQ(writes, 3) << "one write for all the flags of a frame";
    // Frame 122 made the flagged write, and these end at frame 240. Frame 241 is 120 frames after
    // the last periodic write, so it is due although a flagged write came in between; together
    // with the new flag that makes 3 + 2 = 5.
    StepFrames(118);
    pm->MarkSaveFlag();
    StepFrames(1);
    EXPECT_EQ(writes, 5) << "the periodic and the flagged write in one frame";
    EXPECT_NE(Stored().find(R"("Ammount":10)"), std::string::npos);
}

// Stands for the player spawner: on quit it changes the profile through a flag only.
class QuitFlagger : public engine::Component {
protected:
    void OnApplicationQuit() override { ProgressManager::Instance()->UpdateCurrency("COIN_TYPE", 7); }
};

TEST_F(Progress, QuitWritesTheFlaggedProfileAfterTheOtherQuitHandlersAndCommits) {
    engine::testing::TempDir dir;
    // The file store has to be installed before the manager is added, so that the profile is
    // loaded from it and written to it.
    engine::Prefs::Install(engine::PreferenceStore::Open(dir / "prefs.db"));
    auto* pm = AddProgressManager();
    CreateObject("Spawner")->AddComponent<QuitFlagger>();
    StepFrames(1);
    // No frame follows, so these coins exist only in memory and as a flag when the quit arrives.
    pm->UpdateCurrency("COIN_TYPE", 100);
    World().NotifyQuit();
    // A second store on the same file sees only what was committed: 100 coins plus the 7 added by
    // QuitFlagger during the quit.
    auto reopened = engine::PreferenceStore::Open(dir / "prefs.db");
    PlayerProfile onDisk;
    ASSERT_TRUE(engine::FromJson(reopened->GetString(ProgressManager::PLAYER_DATA), onDisk));
    EXPECT_EQ(onDisk.GetCurrency("COIN_TYPE")->Ammount, 107);
    EXPECT_FALSE(pm->SaveFlag());
}

TEST_F(Progress, TheBootInitializerKeepsAProfileAlreadyLoaded) {
    auto* pm = AddProgressManager();
    pm->UpdateCurrency("COIN_TYPE", 40);  // flagged, not written yet
    auto* init = CreateObject("Init")->AddComponent<Initialization>();
    init->progressManager = pm;
    // The store still holds the old balance, so loading again in this frame would lose the 40
    // coins.
    StepFrames(1);
    EXPECT_EQ(Coins(pm), 40);
    EXPECT_NE(Stored().find(R"("Ammount":40)"), std::string::npos);
}

TEST_F(Progress, LoadingReplaysTheStoredProfileOverTheCurrentCatalogue) {
    PlayerProfile stored;
    stored.PlayerName = "Someone";
    // gone_item stands for an item the catalogue no longer has; ownership of it must survive the
    // load.
    stored.inventories = {"hair_01", "car_01", "rifle_01", "gone_item"};
    stored.playerCurrencies = {{"COIN_TYPE", 250.5f}, {"OLD_TYPE", 9}};
    CarCustomize car;
    car.TypeId = "Car";
    car.Id = "car_01";
    car.parts = {{"Wheel", "wheel_02"}};
    car.CurrentParts = {{"Wheel", "wheel_02"}};
    stored.carCustomizes = {car};
    stored.Customizes = {{"Hair", "hair_01"}, {"Car", "car_01"}, {"Outfit", ""}};
    stored.hairCustomize.TypeId = "Hair";
    stored.hairCustomize.Id = "hair_01";
    stored.hairCustomize.idColorHair = "red";
    stored.WeaponEquip = {{"Rifle", "rifle_01"}};
    stored.weaponIventories = {{"rifle_01", 33}};
    engine::Prefs::SetString(ProgressManager::PLAYER_DATA, engine::ToJson(stored));
    cat.shop->DefaultItemDatas = {cat.hair, cat.shirt1, cat.car};  // a default car added since

    auto* pm = AddProgressManager();
    PlayerProfile& p = pm->CurrentProfile();
    // The name is not replayed: the loaded profile keeps the one a new profile gets.
    EXPECT_EQ(p.PlayerName, "New Player");
    // The current defaults come first, then the stored items not yet in the list. hair_01 and
    // car_01 are in both and appear once.
    EXPECT_EQ(p.inventories,
              (std::vector<std::string>{"hair_01", "shirt_01", "car_01", "rifle_01", "gone_item"}));
    // The catalogue decides which currencies exist: the coin balance is restored, the gem entry
    // starts at 0 and OLD_TYPE is dropped.
    EXPECT_EQ(p.playerCurrencies, (std::vector<PlayerCurrency>{{"COIN_TYPE", 250.5f}, {"GEM_TYPE", 0}}));
    EXPECT_EQ(p.carCustomizes, std::vector<CarCustomize>{car})
        << "the stored car records replace the fresh ones";
    EXPECT_EQ(pm->GetCurrentVehicleId(), "car_01");
    EXPECT_EQ(p.hairCustomize.idColorHair, "red");
    EXPECT_EQ(pm->TryGetWeaponAmmo("rifle_01")->Ammo, 33);
    // The text as it was read stays available unchanged beside the merged profile.
    EXPECT_EQ(pm->GetOldProfile(), stored);
    // Replayed and written whole; reading it again gives the same profile.
    PlayerProfile written;
    ASSERT_TRUE(engine::FromJson(Stored(), written));
    EXPECT_EQ(written.Customizes, p.Customizes);
}

TEST_F(Progress, ADefaultCarAddedAfterSavingIsOwnedWithoutARecord) {
    PlayerProfile stored;
    stored.inventories = {"hair_01"};
    // The save has no car records, and its empty list replaces the one the new default car would
    // have brought.
    stored.Customizes = {{"Car", ""}};
    engine::Prefs::SetString(ProgressManager::PLAYER_DATA, engine::ToJson(stored));
    cat.shop->DefaultItemDatas = {cat.hair, cat.car};
    auto* pm = AddProgressManager();
    EXPECT_TRUE(pm->IsHaveItem("car_01"));
    EXPECT_TRUE(pm->CurrentProfile().carCustomizes.empty());
    pm->UpdateCustomize("car_01");
    // The current car is found through its record, so selecting an owned car without one still
    // yields null.
    EXPECT_EQ(pm->GetCurrentCar(), nullptr);
}

TEST_F(Progress, UnreadableStoredProfileIsKeptAsideAndANewOneStarts) {
    // Three ways to be unreadable: cut-off JSON, valid JSON that is an array and not an object,
    // and an object with text where a number belongs.
    for (const char* bad :
         {"{\"inventories\": [", "[1,2]", "{\"playerCurrencies\":[{\"Ammount\":\"lots\"}]}"}) {
        SCOPED_TRACE(bad);
        engine::Prefs::DeleteAll();
        // The manager of the previous round has to be gone before the store is filled again, or it
        // would still be live beside the new one.
        if (managers) engine::World::DestroyImmediate(managers);
        managers = nullptr;
        ClearLog();
        engine::Prefs::SetString(ProgressManager::PLAYER_DATA, bad);
        // Occupies the first name for set-aside texts, so the bad text must go under the next free
        // one and the older text must not be overwritten.
        engine::Prefs::SetString("PLAYER_DATA.unreadable", "an older one");
        auto* pm = AddProgressManager();
        EXPECT_TRUE(pm->IsLoaded());
        EXPECT_EQ(engine::Prefs::GetString("PLAYER_DATA.unreadable"), "an older one");
        EXPECT_EQ(engine::Prefs::GetString("PLAYER_DATA.unreadable-2"), bad);
        EXPECT_TRUE(Logged("kept under \"PLAYER_DATA.unreadable-2\""));
        PlayerProfile fresh;
        ASSERT_TRUE(engine::FromJson(Stored(), fresh));
        EXPECT_EQ(fresh.PlayerName, "New Player");
    }
}

TEST_F(Progress, WithoutACatalogueNothingIsLoadedAndNothingOverwritten) {
    engine::Prefs::SetString(ProgressManager::PLAYER_DATA, R"({"inventories":["x"]})");
    // A bare object is put in place first, so the manager comes up without any catalogue beside
    // it.
    managers = CreateObject("Managers");
    auto* pm = AddProgressManager();
    // Both routes to a write are tried, the frames and the quit; either one would replace the
    // player's save with an empty profile.
    StepFrames(3);
    World().NotifyQuit();
    EXPECT_FALSE(pm->IsLoaded());
    EXPECT_EQ(Stored(), R"({"inventories":["x"]})");
    EXPECT_TRUE(Logged("no shop catalogue"));
}

}  // namespace

namespace {

// Every stored text holds the debit and the item together: a purchase is written once, whole.
TEST_F(Progress, APurchaseDebitsAndGrantsInOneWriteOrChangesNothing) {
    auto* pm = AddProgressManager();
    pm->SetCurrenccy("COIN_TYPE", 600);
    // Writes the pending balance before recording starts, so that the purchase accounts for the
    // only entry in written.
    StepFrames(1);
    std::vector<std::string> written;
    auto token = ProgressManager::OnProfileWriting.Add([&](const std::string& text) { written.push_back(text); });
    // OnProfileWriting is static and outlives the test, while its handler refers to a local
    // vector. A failed ASSERT returns early, so the removal sits in a destructor; being declared
    // after written, it runs before that vector is destroyed.
    struct Unsubscribe {
        decltype(token) t;
        ~Unsubscribe() { ProgressManager::OnProfileWriting.Remove(t); }
    } unsubscribe{token};
    std::vector<std::string> storedAtRefresh;
    pm->OnUpdateCurrency.Add([&] { storedAtRefresh.push_back(Stored()); });

    // 600 - 500 leaves the 100 coins that the written text must show next to the car and its
    // record.
    ASSERT_TRUE(pm->PurchaseItem("car_01", 500));
    ASSERT_EQ(written.size(), 1u);
    PlayerProfile stored;
    ASSERT_TRUE(engine::FromJson(written[0], stored));
    EXPECT_EQ(stored.GetCurrency("COIN_TYPE")->Ammount, 100);
    EXPECT_NE(std::find(stored.inventories.begin(), stored.inventories.end(), "car_01"), stored.inventories.end());
    ASSERT_EQ(stored.carCustomizes.size(), 1u);
    EXPECT_EQ(stored.carCustomizes[0].Id, "car_01");
    // The coin widgets refresh after the write, from a store that already holds the purchase.
    ASSERT_EQ(storedAtRefresh.size(), 1u);
    EXPECT_EQ(storedAtRefresh[0], written[0]);

    // Refusals change nothing and write nothing: short balance (checked against the saved one),
    // an unknown item, an item owned already.
    struct Refusal {
        const char* id;
        float cost;
    };
    // One cause for each row: 101 is one more than the 100 coins left, "nope" is not in the
    // catalogue, and car_01 is owned, which refuses it even at no cost.
    for (Refusal r : {Refusal{"rifle_01", 101}, Refusal{"nope", 1}, Refusal{"car_01", 0}}) {
        EXPECT_FALSE(pm->PurchaseItem(r.id, r.cost, 100)) << r.id;
    }
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(Coins(pm), 100);
    EXPECT_FALSE(pm->IsHaveItem("rifle_01"));

    // A weapon: price equal to the balance is accepted, and its rounds join the same write.
    pm->OnUpdateCurrency.Clear();
    pm->SetCurrenccy("COIN_TYPE", 100);
    // The 40 rounds are there before the rifle is bought, so its 100 must be added to them, giving
    // 140.
    pm->SetWeaponInvent("rifle_01", 40);
    ASSERT_TRUE(pm->PurchaseItem("rifle_01", 100, 100));
    ASSERT_TRUE(engine::FromJson(written.back(), stored));
    EXPECT_EQ(stored.GetCurrency("COIN_TYPE")->Ammount, 0);
    ASSERT_EQ(stored.weaponIventories.size(), 1u);
    EXPECT_EQ(stored.weaponIventories[0].Ammo, 140);

    // An ammunition pack: the debit and the carried rounds plus the pack land together.
    pm->SetCurrenccy("COIN_TYPE", 150);
    const size_t before = written.size();
    // One coin too dear, so it is refused, and the write count taken just before shows that only
    // the next call writes.
    EXPECT_FALSE(pm->PurchaseAmmo("rifle_01", 151, 30, 12));
    ASSERT_TRUE(pm->PurchaseAmmo("rifle_01", 150, 30, 12));
    ASSERT_EQ(written.size(), before + 1);
    ASSERT_TRUE(engine::FromJson(written.back(), stored));
    EXPECT_EQ(stored.GetCurrency("COIN_TYPE")->Ammount, 0);
    // 12 carried rounds plus 30 from the pack make 42. The carried count replaces the stored 140
    // and is not added to it.
    EXPECT_EQ(stored.weaponIventories[0].Ammo, 42);
    EXPECT_EQ(written.back(), Stored());
}

TEST_F(Progress, APurchaseWithoutTheCoinCurrencyIsRefusedWithALine) {
    cat.shop->CurrencyDatas = {cat.gem};
    auto* pm = AddProgressManager();
    // Capturing starts after the manager has loaded, so the line found below comes from the
    // refused purchases.
    gridtown::testing::LogCapture log;
    // The cost is 0, so a short balance cannot be the reason for the refusal; only the missing
    // currency can.
    EXPECT_FALSE(pm->PurchaseItem("shirt_02", 0));
    EXPECT_FALSE(pm->PurchaseAmmo("rifle_01", 0, 30, 0));
    EXPECT_FALSE(pm->IsHaveItem("shirt_02"));
    EXPECT_TRUE(log.Contains("COIN_TYPE"));
}

}  // namespace
