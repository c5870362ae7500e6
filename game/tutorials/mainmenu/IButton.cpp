/*
 * Implements the actions a shop-tutorial step can run: pressing a real button, or buying or
 * equipping a named offer on the player's behalf. The buy commands go through Buy, which checks
 * the offer with Offer and then asks the profile to purchase it; most equip commands look the
 * offer up and update the profile directly. Each then refreshes its screen, passing true after a
 * purchase and false after equipping. A missing offer, profile or screen makes a step do less, not
 * stop the flow.
 */
#include "game/tutorials/mainmenu/IButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/CarUIElement.h"
#include "game/customisation/ShopCarUIElement.h"
#include "game/customisation/ShopUIContext.h"
#include "game/customisation/ShopUIElement.h"
#include "game/customisation/WeaponShopUIElement.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

// These type names are what the stored "$type" values refer to, so renaming one means changing the
// data as well.
GT_DEFINE_TYPE(IButton, "IButton") {}
GT_DEFINE_TYPE(DefaultButton, "DefaultButton") {
    t.Field("btn", &DefaultButton::btn);
}
GT_DEFINE_TYPE(ShopCommandButton, "ShopCommandButton") {
    t.Field("id", &ShopCommandButton::id);
}
GT_DEFINE_TYPE(ShopUICommandButton, "ShopUICommandButton") {
    t.Field("shopUIContext", &ShopUICommandButton::shopUIContext);
}
GT_DEFINE_TYPE(CarCommandButton, "CarCommandButton") {
    t.Field("carCustomizeContext", &CarCommandButton::carCustomizeContext);
}
GT_DEFINE_TYPE(ButtonBuyClothes, "ButtonBuyClothes") {}
GT_DEFINE_TYPE(ButtonEquipClothes, "ButtonEquipClothes") {}
GT_DEFINE_TYPE(ButtonBuyWeapon, "ButtonBuyWeapon") {}
GT_DEFINE_TYPE(ButtonEquipWeapon, "ButtonEquipWeapon") {}
GT_DEFINE_TYPE(ButtonBuyVehicle, "ButtonBuyVehicle") {}
GT_DEFINE_TYPE(ButtonEquipVehicle, "ButtonEquipVehicle") {}
GT_DEFINE_TYPE(ButtonBuyPartVehicle, "ButtonBuyPartVehicle") {}
GT_DEFINE_TYPE(ButtonEquipPartVehicle, "ButtonEquipPartVehicle") {}

void DefaultButton::Run() {
    if (engine::Button* b = btn.Get()) b->onClick.Invoke();
}

// The handed button replaces any earlier one, even when it is null; btn is then empty and
// isRealBtn asks for a button again.
void DefaultButton::Run(engine::Button* mainBtn) {
    btn = engine::Ref<engine::Button>(mainBtn);
    if (mainBtn) mainBtn->onClick.Invoke();
}

namespace {
// The offer the command names; a missing one is an authoring slip the flow steps over.
const ShopItemData* Offer(const std::string& id, bool part) {
    // Parts are looked up in the car catalogue first and fall back to the general shop. A result
    // that is not null always has ItemData, so callers read it without checking.
    const ShopItemData* offer = nullptr;
    if (part)
        if (CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance())
            offer = parts->GetShopItem(id);
    if (!offer)
        if (ShopItemManager* shop = ShopItemManager::Instance()) offer = shop->GetShopItem(id);
    if (!offer || !offer->ItemData) {
        GT_LOG_WARNING("MainMenuTutorial: no shop offer '" << id
                                                           << "' in the catalogue; the step is skipped");
        return nullptr;
    }
    return offer;
}

// Buys the offer; true when the profile took the purchase.
bool Buy(const std::string& id, bool part) {
    ProgressManager* progress = ProgressManager::Instance();
    // The offer is fetched only to confirm that it exists; the purchase itself goes by id. Without
    // a profile the lookup is not even tried, so no warning is logged.
    if (!progress || !Offer(id, part)) return false;
    // Filled in by the profile call; starting at false means a purchase that is not reported
    // counts as failed.
    bool purchased = false;
    if (part)
        progress->BuyPartItem(id, purchased);
    else
        progress->BuyItem(id, purchased);
    return purchased;
}

ShopUIContext* Shops(const engine::Ref<ShopUIContext>& ctx) {
    return ctx.Get();
}
}  // namespace

void ButtonBuyClothes::Run() {
    // A failed purchase leaves the screen as it was.
    if (!Buy(id, false)) return;
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->shopUIElement)
        shops->shopUIElement->UpdateUIShop(true);
}

void ButtonEquipClothes::Run() {
    const ShopItemData* offer = Offer(id, false);
    ProgressManager* progress = ProgressManager::Instance();
    if (!offer || !progress) return;
    // The profile takes the item's own ItemId, not the offer id that the command holds.
    progress->UpdateCustomize(offer->ItemData->ItemId);
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->shopUIElement)
        shops->shopUIElement->UpdateUIShop(false);
}

void ButtonBuyWeapon::Run() {
    if (!Buy(id, false)) return;
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->weaponShopUIElement)
        shops->weaponShopUIElement->UpdateUIShop(true);
}

void ButtonEquipWeapon::Run() {
    // No offer is looked up and the profile is not touched, so this works even when id names
    // nothing.
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->weaponShopUIElement)
        shops->weaponShopUIElement->UpdateUIShop(false);
}

void ButtonBuyVehicle::Run() {
    if (!Buy(id, false)) return;
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->ShopVehicleElement)
        shops->ShopVehicleElement->UpdateUIShop(true);
}

// Same path as equipping clothes, through UpdateCustomize, but it refreshes the vehicle screen.
void ButtonEquipVehicle::Run() {
    const ShopItemData* offer = Offer(id, false);
    ProgressManager* progress = ProgressManager::Instance();
    if (!offer || !progress) return;
    progress->UpdateCustomize(offer->ItemData->ItemId);
    if (ShopUIContext* shops = Shops(shopUIContext); shops && shops->ShopVehicleElement)
        shops->ShopVehicleElement->UpdateUIShop(false);
}

void ButtonBuyPartVehicle::Run() {
    // Passing true selects the car catalogue first and BuyPartItem for the purchase.
    if (!Buy(id, true)) return;
    if (CarCustomizeContext* car = carCustomizeContext.Get(); car && car->carUIElement)
        car->carUIElement->UpdateUIShop(true);
}

void ButtonEquipPartVehicle::Run() {
    const ShopItemData* offer = Offer(id, true);
    ProgressManager* progress = ProgressManager::Instance();
    if (!offer || !progress) return;
    // Parts are recorded through UpdateCarCustomize, while whole vehicles and clothes use
    // UpdateCustomize.
    progress->UpdateCarCustomize(offer->ItemData->ItemId);
    if (CarCustomizeContext* car = carCustomizeContext.Get(); car && car->carUIElement)
        car->carUIElement->UpdateUIShop(false);
}
