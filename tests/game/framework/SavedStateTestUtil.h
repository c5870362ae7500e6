/*
 * Builds a small item catalogue in memory and puts it behind the managers, so that saved-state
 * tests need no content files. Construction runs from the bottom up, currencies and groups first,
 * then types, items, library lists and offers, because each stage points at objects made earlier.
 * The fixture owns the catalogue, gives its two libraries to two components on one object, and can
 * add the progress manager to that same object. Tests then compare what the manager does with the
 * text it leaves in the preferences.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/framework/items/ShopItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "tests/support/WorldFixture.h"

// A small catalogue built in code: two currencies, a hair with two colours, shirts, an outfit, a
// car with a default wheel and a decal among its parts, two weapons, and offers for them.
struct TestCatalogue {
    // Both libraries are made by their initialisers, so they exist before the constructor body
    // runs and Offer can append to shop.
    std::shared_ptr<ResourceLibaryData> shop = std::make_shared<ResourceLibaryData>();
    std::shared_ptr<ResourceLibaryData> parts = std::make_shared<ResourceLibaryData>();
    std::shared_ptr<CurrencyData> coin, gem;
    std::shared_ptr<GroupData> vehicleGroup, clothesGroup, weaponGroup;
    std::shared_ptr<TypeData> hairType, shirtType, outfitType, carType, wheelType, decalType, decalColorType,
        rifleType;
    std::shared_ptr<HairItemData> hair;
    std::shared_ptr<ItemData> shirt1, shirt2, outfit, wheel1, wheel2, rifle, pistol;
    std::shared_ptr<DecalData> decal;
    std::shared_ptr<VehicleItemData> car;

    // T picks the concrete class and is also the return type, so the constructor can set fields
    // such as hairsColor without a cast. The id doubles as the display name.
    template <class T>
    static std::shared_ptr<T> Item(const std::string& id, std::shared_ptr<TypeData> type) {
        auto i = std::make_shared<T>();
        i->ItemId = id;
        i->ItemName = id;
        i->TypeData = std::move(type);
        return i;
    }
    static std::shared_ptr<TypeData> Type(const std::string& id, TypeData::ItemType kind,
                                          std::shared_ptr<GroupData> group) {
        auto t = std::make_shared<TypeData>();
        t->Id = id;
        t->Type = kind;
        t->GroupData = std::move(group);
        return t;
    }
    // Not static like Item and Type, because it appends the offer to shop. It doesn't look for an
    // existing id, so two calls with the same id leave two entries. The pairs become payment
    // options in the order given: shop_outfit_01 gets 100 of coin first, then 1 of gem.
    std::shared_ptr<ShopItemData> Offer(const std::string& id, std::shared_ptr<ItemData> item,
                                        std::vector<std::pair<std::shared_ptr<CurrencyData>, int>> prices) {
        auto o = std::make_shared<ShopItemData>();
        o->Id = id;
        o->ItemData = std::move(item);
        for (auto& [c, q] : prices) o->Options.push_back(ShopPaymentOption{c, q});
        shop->ShopItemDatas.push_back(o);
        return o;
    }

    TestCatalogue() {
        coin = std::make_shared<CurrencyData>();
        coin->CurrencyId = "COIN_TYPE";
        gem = std::make_shared<CurrencyData>();
        gem->CurrencyId = "GEM_TYPE";
        auto group = [](const std::string& id) {
            auto g = std::make_shared<GroupData>();
            g->ID = id;
            return g;
        };
        vehicleGroup = group("Vehicle");
        clothesGroup = group("Clothes");
        weaponGroup = group("Weapon");
        hairType = Type("Hair", TypeData::ItemType::HAIR, clothesGroup);
        shirtType = Type("Shirt", TypeData::ItemType::SHIRT, clothesGroup);
        outfitType = Type("Outfit", TypeData::ItemType::OUTFIT, clothesGroup);
        carType = Type("Car", TypeData::ItemType::VEHICLE, vehicleGroup);
        wheelType = Type("Wheel", TypeData::ItemType::WHEEL, vehicleGroup);
        decalType = Type("Decal", TypeData::ItemType::VEHICLE_SKIN, vehicleGroup);
        decalColorType = Type("DecalColor", TypeData::ItemType::VEHICLE_COLOR, vehicleGroup);
        rifleType = Type("Rifle", TypeData::ItemType::FIREARMS, weaponGroup);

        hair = Item<HairItemData>("hair_01", hairType);
        hair->hairsColor = {HairColor{"black", "", {0, 0, 0}, 0}, HairColor{"red", "", {1, 0, 0}, 10}};
        shirt1 = Item<ClothesItemData>("shirt_01", shirtType);
        shirt2 = Item<ClothesItemData>("shirt_02", shirtType);
        outfit = Item<ClothesItemData>("outfit_01", outfitType);
        wheel1 = Item<TyreItemData>("wheel_01", wheelType);
        wheel2 = Item<TyreItemData>("wheel_02", wheelType);
        decal = Item<DecalData>("decal_01", decalType);
        // The decal has two types: decalType as its own, and decalColorType through typeDecal. No
        // item in the catalogue has decalColorType as its own type.
        decal->typeDecal = decalColorType;
        car = Item<VehicleItemData>("car_01", carType);
        // The default wheel must be the same object that VehicleParts lists, so that comparing by
        // pointer and comparing by id agree.
        car->DefaultParts = {wheel1};
        car->VehicleParts = {wheel1, wheel2, decal};
        rifle = Item<ItemData>("rifle_01", rifleType);
        // The pistol shares the rifle's type on purpose of the data set: it gives two weapons of
        // one type, as the shirts give two items of one clothes type.
        pistol = Item<ItemData>("pistol_01", rifleType);

        shop->CurrencyDatas = {coin, gem};
        shop->TypeDatas = {hairType, shirtType, outfitType, carType, rifleType};
        shop->GroupDatas = {vehicleGroup, clothesGroup, weaponGroup};
        // The wheels and the decal are left out here and listed in parts instead, although shop
        // holds offers for wheel_02 and decal_01. Resolving those ids to items therefore needs the
        // parts library.
        shop->ItemDatas = {hair, shirt1, shirt2, outfit, car, rifle, pistol};
        // The default items must also stand in ItemDatas above. Neither has an offer, so a player
        // can own them without any purchase.
        shop->DefaultItemDatas = {hair, shirt1};
        Offer("shop_shirt_02", shirt2, {{coin, 100}});
        Offer("shop_outfit_01", outfit, {{coin, 100}, {gem, 1}});
        Offer("shop_car_01", car, {{coin, 500}});
        Offer("shop_wheel_02", wheel2, {{coin, 50}});
        Offer("shop_decal_01", decal, {{coin, 50}});

        parts->TypeDatas = {wheelType, decalType, decalColorType};
        parts->ItemDatas = {wheel1, wheel2, decal};
    }
};

// A world with the two catalogues on one object and, on request, the progress manager.
class SavedStateTest : public gridtown::testing::WorldFixture {
protected:
    TestCatalogue cat;
    engine::GameObject* managers = nullptr;

    // Makes a new object on each call and overwrites managers, so call it once per test.
    void AddCatalogues() {
        managers = CreateObject("Managers");
        managers->AddComponent<ShopItemManager>()->resourceLibaryData = cat.shop;
        managers->AddComponent<CarCustomizeItemManager>()->resourceLibaryData = cat.parts;
    }
    // Works with or without an earlier AddCatalogues call, since the null check creates the object
    // when needed. The batch is a local, so it ends as this function returns, after library has
    // been set.
    ProgressManager* AddProgressManager(std::shared_ptr<NotificationLibrary> library = nullptr) {
        if (!managers) AddCatalogues();
        // Fields are set before Awake, as content would.
        engine::CreationBatch batch(World());
        auto* pm = managers->AddComponent<ProgressManager>();
        pm->library = std::move(library);
        return pm;
    }
    // Reads the preference text directly instead of asking the manager, so a test sees what was
    // really written.
    static std::string Stored(const char* key = ProgressManager::PLAYER_DATA) {
        return engine::Prefs::GetString(key);
    }
};
