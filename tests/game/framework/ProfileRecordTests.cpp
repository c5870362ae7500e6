/*
 * Pins down the saved form of a player profile and the small operations on its records. Fixture
 * tests trim the catalogue, build a profile from it and compare the result with exact JSON; the
 * plain tests parse hand-written JSON or call the record types directly. Catalogue changes come
 * before the profile is built, since its contents are taken from the default items and currencies.
 * The last test covers the lookups that the profile code depends on.
 */
#include <gtest/gtest.h>

#include "engine/prefs/JsonRecord.h"
#include "game/framework/profile/PlayerProfile.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

using ProfileRecord = SavedStateTest;

TEST_F(ProfileRecord, NewProfileOverHairAndCoinIsWrittenByteForByte) {
    cat.shop->DefaultItemDatas = {cat.hair};
    cat.shop->CurrencyDatas = {cat.coin};
    AddProgressManager();
    // The key order and the spellings "Ammount" and "weaponIventories" belong to the saved format.
    // A renamed key would read as missing from existing saves, and missing keys come back empty
    // without an error.
    EXPECT_EQ(
        Stored(),
        R"({"PlayerName":"New Player","inventories":["hair_01"],)"
        R"("playerCurrencies":[{"Id":"COIN_TYPE","Ammount":0}],"carCustomizes":[],)"
        R"("Customizes":[{"TypeId":"Hair","Id":"hair_01"},{"TypeId":"Car","Id":""},{"TypeId":"Outfit","Id":""}],)"
        R"("hairCustomize":{"TypeId":"Hair","Id":"hair_01","idColorHair":"black"},)"
        R"("WeaponEquip":[],"weaponIventories":[]})");
    EXPECT_EQ(Stored(ProgressManager::PLAYER_NOTIFICATION), R"({"nofClicked":[]})");
}

TEST_F(ProfileRecord, DefaultCarOwnsAndFitsSeparateCopiesOfItsPartsPlusTheDecalSlot) {
    cat.shop->DefaultItemDatas = {cat.hair, cat.car};
    AddCatalogues();
    PlayerProfile p(*managers->GetComponent<ShopItemManager>());
    ASSERT_EQ(p.carCustomizes.size(), 1u);
    CarCustomize& car = p.carCustomizes[0];
    EXPECT_EQ(car.parts, (std::vector<VehiclePart>{{"Wheel", "wheel_01"}}));
    EXPECT_EQ(car.CurrentParts, (std::vector<VehiclePart>{{"Wheel", "wheel_01"}, {"DecalColor", ""}}));
    // This changes only the fitted list; if both lists shared one part object, the owned wheel
    // would change as well.
    car.TryGetCurrenPartbyType("Wheel")->id = "wheel_02";
    EXPECT_EQ(car.parts[0].id, "wheel_01") << "fitting a part must not change the owned one";
    EXPECT_NE(
        engine::ToJson(p).find(
            R"("carCustomizes":[{"TypeId":"Car","Id":"car_01","parts":[{"type":"Wheel","id":"wheel_01"}],)"
            R"("CurrentParts":[{"type":"Wheel","id":"wheel_02"},{"type":"DecalColor","id":""}]}])"),
        std::string::npos);
    // The default items come first, then the selected car and the full outfit, both empty.
    ASSERT_EQ(p.Customizes.size(), 4u);
    // Two default items plus the two appended entries make four, so these sit at indexes 2 and 3.
    // The test above has one default and therefore three entries.
    EXPECT_EQ(p.Customizes[2], PlayerCustomize("Car", ""));
    EXPECT_EQ(p.Customizes[3], PlayerCustomize("Outfit", ""));
}

TEST(ProfileRecordRead, MissingKeysReadEmptyAndUnknownKeysAreIgnored) {
    PlayerProfile p;
    ASSERT_TRUE(engine::FromJson(
        R"({"inventories":["a"],"bogus":{"x":1},"playerCurrencies":[{"Id":"COIN_TYPE"},{"Id":"GEM_TYPE","Ammount":2.5}],)"
        R"("weaponIventories":[{"WeaponId":"w","Ammo":7.0}]})",
        p));
    EXPECT_EQ(p.PlayerName, "");
    EXPECT_EQ(p.inventories, std::vector<std::string>{"a"});
    ASSERT_EQ(p.playerCurrencies.size(), 2u);
    EXPECT_EQ(p.playerCurrencies[0].Ammount, 0) << "a missing balance reads as 0";
    EXPECT_EQ(p.playerCurrencies[1].Ammount, 2.5f);
    EXPECT_TRUE(p.carCustomizes.empty());
    EXPECT_TRUE(p.hairCustomize.Id.empty()) << "an absent hair record reads empty";
    EXPECT_EQ(p.weaponIventories[0].Ammo, 7) << "a number with a fraction part of 0 reads as an integer";
    // What is written reads back equal.
    PlayerProfile again;
    // The input left keys out and the writer fills them in, so the two texts differ while the two
    // records must be equal.
    ASSERT_TRUE(engine::FromJson(engine::ToJson(p), again));
    EXPECT_EQ(again, p);
}

TEST(ProfileRecordRead, SmallOperations) {
    PlayerCurrency c{"COIN_TYPE", 300};
    // 300 - 500 would be -200; the balance stops at 0.
    c.UpdateCurrency(-500);
    EXPECT_EQ(c.Ammount, 0);
    NotificationClicked n;
    // The empty id and the second "a" are dropped, leaving "a" and "b" in click order.
    for (const char* id : {"a", "", "a", "b"}) n.ClickedCallback(id);
    EXPECT_EQ(n.nofClicked, (std::vector<std::string>{"a", "b"}));
    n.RemoveClicked("a");
    // Removing an id that is not in the list has no effect.
    n.RemoveClicked("zzz");
    EXPECT_EQ(n.nofClicked, std::vector<std::string>{"b"});
    EXPECT_EQ(engine::ToJson(NotificationClicked{}), R"({"nofClicked":[]})");
}

TEST_F(ProfileRecord, CatalogueLookupsAnswerTheFirstMatchAndKeepTheirLists) {
    AddCatalogues();
    auto* shop = managers->GetComponent<ShopItemManager>();
    auto dup = TestCatalogue::Item<ItemData>("shirt_02", cat.outfitType);
    // The duplicate goes in at the end of the list, so a lookup that let the last match win would
    // return it instead of shirt2.
    cat.shop->ItemDatas.push_back(dup);
    EXPECT_EQ(shop->GetItem("shirt_02"), cat.shirt2.get());
    EXPECT_EQ(shop->GetItem("nope"), nullptr);
    cat.shop->ItemDatas.erase(cat.shop->ItemDatas.begin() + 1);  // shirt_01 stays a default only
    // Sale items and default items are searched separately, so GetItem does not fall back to the
    // default list.
    EXPECT_EQ(shop->GetItem("shirt_01"), nullptr);
    EXPECT_EQ(shop->GetDefaultItem("shirt_01"), cat.shirt1.get());
    // The addresses are compared: GetData hands out the catalogue's own list and not a copy, and
    // gives null for TypeData.
    EXPECT_EQ(cat.shop->GetData<ItemData>(), &cat.shop->DefaultItemDatas);
    EXPECT_EQ(cat.shop->GetData<TypeData>(), nullptr);
    EXPECT_EQ(shop->GetShopItemByItemId("car_01")->Id, "shop_car_01");
    EXPECT_EQ(shop->GetShopItemByGroup("Vehicle").size(), 3u);
    EXPECT_EQ(shop->GetShopItemByType("Outfit").size(), 1u);
    EXPECT_EQ(shop->GetTypesByGroup("Clothes").size(), 3u);
    EXPECT_EQ(shop->GetCurrency("GEM_TYPE"), cat.gem.get());
    EXPECT_EQ(cat.hair->GetColorByIdHairColor("red")->price, 10);
    EXPECT_EQ(cat.hair->GetColorByIdHairColor("blue"), nullptr);
    EXPECT_EQ(ShopItemManager::Instance(), shop);
    EXPECT_EQ(CarCustomizeItemManager::Instance(), managers->GetComponent<CarCustomizeItemManager>());
}

}  // namespace
