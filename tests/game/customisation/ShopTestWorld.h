/*
 * Gives shop tests a small world in three stages. The constructor fills a catalogue with one
 * currency, three groups and their types; a test then adds what it sells through Sell and Weapon;
 * Build last creates the managers and screens over that catalogue. The managers, screens and menu
 * context are raw pointers that stay null until Build, so Coins and anything reading a screen must
 * come after it.
 */
#pragma once
// The three garage shops from their real templates over a catalogue built in code, with the
// controller and the progress manager, as the main menu holds them.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "game/customisation/ShopUIContext.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "tests/support/WorldFixture.h"

class ShopTestWorld : public gridtown::testing::WorldFixture {
protected:
    std::shared_ptr<ResourceLibaryData> library = std::make_shared<ResourceLibaryData>();
    std::shared_ptr<WeaponDataLibrary> weapons = std::make_shared<WeaponDataLibrary>();
    std::shared_ptr<CurrencyData> coin = std::make_shared<CurrencyData>();
    std::shared_ptr<GroupData> clothesGroup, vehicleGroup, weaponGroup;
    std::shared_ptr<TypeData> shirtType, outfitType, carType, rifleType, meleeType;
    ProgressManager* progress = nullptr;
    ShopUIContext* shops = nullptr;
    ShopUIElement* clothes = nullptr;
    ShopCarUIElement* vehicles = nullptr;
    WeaponShopUIElement* weaponShop = nullptr;

    // Only makes the group. The caller must add it to library->GroupDatas if the catalogue is to
    // list it, as the constructor does for its three.
    static std::shared_ptr<GroupData> Group(const std::string& id) {
        auto g = std::make_shared<GroupData>();
        g->ID = id;
        return g;
    }
    // Unlike Group, this registers what it makes, so each call adds one more entry to the shop
    // library.
    std::shared_ptr<TypeData> Type(const std::string& id, std::shared_ptr<GroupData> group) {
        auto t = std::make_shared<TypeData>();
        t->Id = id;
        t->Name = id;
        t->GroupData = std::move(group);
        library->TypeDatas.push_back(t);
        return t;
    }
    // An item with an offer at `price`; a default item is owned (and worn) from the start.
    template <class T = ClothesItemData>
    std::shared_ptr<T> Sell(const std::string& id, std::shared_ptr<TypeData> type, int price, bool isDefault = false) {
        // The id also serves as the name, and the same item object goes into the item list, the
        // offer and, for a default item, the default list.
        auto item = std::make_shared<T>();
        item->ItemId = id;
        item->ItemName = id;
        item->TypeData = std::move(type);
        library->ItemDatas.push_back(item);
        if (isDefault) library->DefaultItemDatas.push_back(item);
        auto offer = std::make_shared<ShopItemData>();
        // The offer's id differs from the item's: SHIRT_RED is sold by shop_SHIRT_RED, so a lookup
        // by one does not match the other.
        offer->Id = "shop_" + id;
        offer->ItemData = item;
        offer->Options.push_back(ShopPaymentOption{coin, price});
        library->ShopItemDatas.push_back(offer);
        return item;
    }
    // Adds combat figures only, with no item or offer; selling the weapon takes a separate Sell.
    // Rate and magazine are fixed, so weapons made here differ only in id and damage.
    void Weapon(const std::string& id, float atk) {
        auto w = std::make_shared<WeaponData>();
        w->Id = id;
        w->DmgPerAttack = atk;
        w->AtkRate = 1;
        w->MagSize = 30;
        weapons->Data.push_back(w);
    }

    ShopTestWorld() {
        coin->CurrencyId = "COIN_TYPE";
        library->CurrencyDatas = {coin};
        clothesGroup = Group("Clothes");
        vehicleGroup = Group("Vehicle");
        weaponGroup = Group("Weapon");
        library->GroupDatas = {clothesGroup, vehicleGroup, weaponGroup};
        shirtType = Type("Shirt", clothesGroup);
        outfitType = Type("Outfit", clothesGroup);
        carType = Type("Car", vehicleGroup);
        rifleType = Type("Rifle", weaponGroup);
        meleeType = Type("Melee", weaponGroup);
    }

    // Builds the menu's managers and screens; the catalogue must be complete by then.
    void Build(float coins) {
        auto* managers = CreateObject("Managers");
        {
            // The inner braces end the batch before the balance is set, when both managers exist
            // and the shop manager has its two libraries.
            engine::CreationBatch batch(World());
            auto* shop = managers->AddComponent<ShopItemManager>();
            shop->resourceLibaryData = library;
            shop->weaponLibrary = weapons;
            progress = managers->AddComponent<ProgressManager>();
        }
        progress->SetCurrenccy("COIN_TYPE", coins);
        auto screen = [](const char* address) {
            return engine::Instantiate(engine::TemplateRef{address}, nullptr, true);
        };
        clothes = screen("ui/shop/ClothesShop.json")->GetComponent<ShopUIElement>();
        vehicles = screen("ui/shop/VehicleShop.json")->GetComponent<ShopCarUIElement>();
        weaponShop = screen("ui/shop/WeaponShop.json")->GetComponent<WeaponShopUIElement>();
        shops = CreateObject("Menu")->AddComponent<ShopUIContext>();
        shops->shopUIElement = clothes;
        shops->ShopVehicleElement = vehicles;
        shops->weaponShopUIElement = weaponShop;
        // These are the same group objects the types point to, so an item's group matches the
        // context's by pointer as well as by id.
        shops->ClothesGroup = clothesGroup;
        shops->VehicleGroup = vehicleGroup;
        shops->WeaponGroup = weaponGroup;
    }
    // Reads the profile afresh on each call, so a purchase shows at once.
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    // The cells shown on the page, in order.
    template <class Screen>
    static std::vector<std::string> ShownIds(const Screen& s) {
        std::vector<std::string> ids;
        // A cell counts only if it is active and holds data, so hidden or unfilled cells leave no
        // gap or empty id in the result.
        for (auto* cell : s.Cells())
            if (cell->GetGameObject().ActiveSelf() && cell->Data()) ids.push_back(cell->Data()->Id());
        return ids;
    }
    // A button with no transform counts as not shown.
    static bool Shown(const ButtonUI& b) { return b.transformButton && b.transformButton->GetGameObject().ActiveSelf(); }
};
