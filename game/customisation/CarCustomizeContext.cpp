/*
 * Connects the car-part screen to the player's profile and the show room. Initialize subscribes to
 * the screen's events and builds its tabs; OpenCarCustomize then remembers a vehicle, lists its
 * parts and moves the camera. Selecting only raises a preview event, while buying and fitting go
 * through the progress manager before listeners are told. The sticker screen is a detour: this
 * screen is hidden while it is open, and stickerOpen_ decides whether its closing event brings
 * this screen back and relists the remembered vehicle.
 */
#include "game/customisation/CarCustomizeContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/ShowRoomController.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(CarCustomizeContext, "CarCustomizeContext") {
    t.Field("carUIElement", &CarCustomizeContext::carUIElement)
        .Field("TDecal", &CarCustomizeContext::TDecal)
        .Field("TDecalColor", &CarCustomizeContext::TDecalColor);
}

void CarCustomizeContext::Initialize() {
    // A second call would subscribe the handlers again, and one press could then be handled twice.
    if (initialized_) return;
    initialized_ = true;
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &CarCustomizeContext::UpdateCurrency);
    // Subscribing does not itself show a balance, so the coin count is filled in once here.
    UpdateCurrency();
    OnStickerClosed.Add(this, &CarCustomizeContext::OnStickerClosedEvt);
    ::CarUIElement* screen = carUIElement.Get();
    GT_CFAIL_IF(!screen, "no car-part screen");
    screen->OnSelectBtnEvt.Add(this, &CarCustomizeContext::OnSelectEvt);
    screen->OnEquipBtnEvt.Add(this, &CarCustomizeContext::OnEquipEvt);
    screen->OnBuyBtnEvt.Add(this, [this](const std::string& id, float cost) {
        // The profile may still refuse (the library's price, a lost car): the cell is not owned then.
        if (OnItemBought(id, cost)) return;
        if (::CarUIElement* s = carUIElement.Get()) {
            // The cell is looked up by id again after the purchase attempt; if it is not shown,
            // there is nothing to put right.
            if (ItemUIElement* cell = s->ShownCell(id)) {
                cell->SetIsBought(false);
                s->SetActiveOfAllBtn(cell);
            }
        }
    });
    screen->OnCloseEvt.Add(this, &CarCustomizeContext::OnShopItemClose);
    screen->OnSetDefaultDecal.Add(this, &CarCustomizeContext::OnUpdateDefaultEvt);
    screen->OnStickerBtnEvt.Add(this, &CarCustomizeContext::OnOpenStickerEvt);
    // Comes last, so the handlers are already attached while the screen sets itself up.
    CreateDataShop();
}

void CarCustomizeContext::CreateDataShop() {
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    ::CarUIElement* screen = carUIElement.Get();
    GT_CFAIL_IF(!screen, "no car-part screen");
    std::vector<TabUIData> tabs;
    if (parts)
        for (const auto& type : parts->GetTypes()) tabs.emplace_back(type);
    else
        GT_CLOG_ERROR("no car-part library; the car-part screen opens without parts");
    // Without parts the screen still opens and closes.
    screen->Initialize(tabs);
}

void CarCustomizeContext::UpdateCurrency() {
    ::CarUIElement* screen = carUIElement.Get();
    ProgressManager* progress = ProgressManager::Instance();
    if (!screen || !progress) return;
    // The coin widget itself names the currency to show; a currency the profile does not hold
    // shows as 0.
    const std::shared_ptr<CurrencyData>& currency = screen->CoinUI.currencyData;
    const PlayerCurrency* held = currency ? progress->CurrentProfile().GetCurrency(currency->CurrencyId) : nullptr;
    screen->CoinUI.ShowCount(held ? held->Ammount : 0.0f);
}

void CarCustomizeContext::OpenCarCustomize(const std::string& id) {
    ::CarUIElement* screen = carUIElement.Get();
    GT_CFAIL_IF(!screen, "no car-part screen; '" << id << "' is not customised");
    // A fresh opening drops any pending return from the sticker screen, so a late OnStickerClosed
    // is ignored.
    stickerOpen_ = false;
    currentId = id;
    screen->Open();
    ResetDataShop(id);
    ShowRoomController::LoadCamera.Raise(ShowRoomController::CameraProfileEnum::VEHICE_CUSTOMIZE);
}

// Rebuilds the whole list from the shop's vehicle item, the part library's offers and the
// profile's ownership. The early returns come before ResetData, so whatever the screen showed
// before stays.
void CarCustomizeContext::ResetDataShop(const std::string& vehicleId) {
    if (vehicleId.empty()) return;
    ShopItemManager* shop = ShopItemManager::Instance();
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    ProgressManager* progress = ProgressManager::Instance();
    ::CarUIElement* screen = carUIElement.Get();
    if (!screen || !parts || !progress) return;
    auto* vehicle = shop ? dynamic_cast<VehicleItemData*>(shop->GetItem(vehicleId)) : nullptr;
    GT_CFAIL_IF(!vehicle, "'" << vehicleId << "' is not a vehicle item; the screen keeps its parts");
    // Each record starts from the offer and takes its bought and fitted flags from the profile as
    // they stand now. They do not follow later changes, so the list must be reset or refreshed
    // after one. Null means the part has no offer and must be left out.
    auto record = [&](const ItemData& item) -> std::shared_ptr<ItemUIElementData> {
        const ShopItemData* offer = parts->GetShopItemByItemId(item.ItemId);
        if (!offer) {
            GT_CLOG_WARNING("the car-part library has no offer for '" << item.ItemId << "'; it is not listed");
            return nullptr;
        }
        auto r = std::make_shared<ItemUIElementData>(*offer);
        r->IsBought = progress->ContainCarCustomize(item.ItemId);
        r->IsEquip = progress->IsPartEquip(item.ItemId);
        return r;
    };
    CarPartRecords list;
    std::map<std::string, CarPartRecords> decals;
    for (const auto& item : vehicle->VehicleParts) {
        if (!item) continue;
        // With TDecal unset no part counts as a decal, and decal families are listed as ordinary
        // parts without colours.
        const bool isDecal = TDecal && item->TypeId() == TDecal->Id;
        auto* decal = isDecal ? dynamic_cast<DecalData*>(item.get()) : nullptr;
        if (isDecal && !decal) {
            GT_CLOG_ERROR("'" << item->ItemId << "' is of the decal type but no decal family; it is not listed");
            continue;
        }
        if (auto r = record(*item)) list.push_back(std::move(r));
        if (!decal) continue;
        // Colours are grouped under their family's item id, apart from the main list. A family
        // with three colours, one of them without an offer, adds one record to the list and two
        // here. The entry exists even when no colour qualifies.
        CarPartRecords& colours = decals[decal->ItemId];
        for (const auto& colour : decal->colorDecals)
            if (colour)
                if (auto r = record(*colour)) colours.push_back(std::move(r));
    }
    std::vector<ItemSelect> selections;
    // These come from the player's current car, which need not be the vehicle being listed. Slots
    // with an empty part id are passed on too.
    if (const CarCustomize* car = progress->GetCurrentCar())
        for (const VehiclePart& part : car->CurrentParts) selections.emplace_back(part.id, part.type);
    screen->ResetData(std::move(list), std::move(selections), std::move(decals));
}

void CarCustomizeContext::CloseCarCustomize() {
    // Switches the object off directly instead of asking the screen to close.
    if (::CarUIElement* screen = carUIElement.Get()) screen->GetGameObject().SetActive(false);
}

void CarCustomizeContext::OnSelectEvt(const std::optional<std::string>& partId) {
    // No selection reaches the listeners as an empty id, so they must accept one.
    OnSelectUICusomization.Raise(partId.value_or(std::string()));
}

// The cost sent by the screen is ignored, so a stale price on a cell cannot change what is
// charged.
bool CarCustomizeContext::OnItemBought(const std::string& partId, float) {
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    GT_CFAIL_IF_V(!progress || !progress->GetCurrentCar(), false, "no current car; '" << partId << "' is not bought");
    const ShopItemData* offer = parts ? parts->GetShopItemByItemId(partId) : nullptr;
    GT_CFAIL_IF_V(!offer, false, "the car-part library has no offer for '" << partId << "'; nothing is bought");
    // One step on the profile: the price of the offer as listed, debit and part together.
    bool bought = false;
    // The profile is given the offer's id, not the part's item id; listeners below get the part
    // id. The flag starts false and the event is raised only if the call sets it.
    progress->BuyPartItem(offer->Id, bought);
    if (bought) OnBuyUICustomizatiom.Raise(partId);
    return bought;
}

void CarCustomizeContext::OnEquipEvt(const std::string& partId) {
    ProgressManager* progress = ProgressManager::Instance();
    GT_CFAIL_IF(!progress || !progress->GetCurrentCar(), "no current car; '" << partId << "' is not fitted");
    // A car saved before this part type existed gets its slot now, so the fitting is kept.
    CarCustomize* car = progress->GetCurrentCar();
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    const ItemData* part = parts ? parts->GetItem(partId) : nullptr;
    // Adds a slot only when the library knows the part, its type is not empty and the car has no
    // slot of that type. The slot starts empty and the update below is what fits the part, so it
    // has to exist first.
    if (part && !part->TypeId().empty() && !car->TryGetCurrenPartbyType(part->TypeId())) {
        GT_CLOG_INFO("car '" << car->Id << "' gains a '" << part->TypeId() << "' slot");
        car->CurrentParts.emplace_back(part->TypeId(), std::string());
    }
    progress->UpdateCarCustomize(partId);
    // Raised after the profile update, so listeners that read the profile see the result.
    OnEquipUICustomizatiom.Raise(partId);
}

void CarCustomizeContext::OnShopItemClose() {
    OnLoadDefaultEquip.Raise();
}

void CarCustomizeContext::OnUpdateDefaultEvt() {
    OnUpdateDefault.Raise();
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr;
    // The show-room event above is raised even without a current car; only the profile change
    // needs one.
    if (!car || !TDecalColor) return;
    for (VehiclePart& part : car->CurrentParts) {
        if (part.type != TDecalColor->Id) continue;
        // The slot itself stays with an empty id, so a colour can be fitted to it later. Only the
        // first slot of this type is cleared, and the save flag is set only when one is found.
        part.id.clear();
        progress->MarkSaveFlag();
        return;
    }
}

void CarCustomizeContext::SetDefaultEvt() {
    OnSetDefaultEvt.Raise();
    ProgressManager* progress = ProgressManager::Instance();
    ShopItemManager* shop = ShopItemManager::Instance();
    const std::optional<std::string> id = progress ? progress->GetCurrentVehicleId() : std::nullopt;
    // The result is null when there is no current vehicle or its id is not a vehicle item; no
    // default parts are fitted then, but the cells are still refreshed.
    auto* vehicle = shop && id ? dynamic_cast<VehicleItemData*>(shop->GetItem(*id)) : nullptr;
    if (vehicle)
        for (const auto& part : vehicle->DefaultParts)
            if (part) progress->UpdateCarCustomize(part->ItemId);
    ResetItemShop();
}

// Updates the flags of the cells on show in place, without rebuilding the list as ResetDataShop
// does.
void CarCustomizeContext::ResetItemShop() {
    ::CarUIElement* screen = carUIElement.Get();
    ProgressManager* progress = ProgressManager::Instance();
    if (!screen || !progress) return;
    const auto& cells = screen->CurrentItems();
    // Bounded by both the shown count and the list's size: with 12 cells and 5 shown, only the
    // first 5 are touched.
    for (int i = 0; i < screen->ShownCells() && i < static_cast<int>(cells.size()); ++i) {
        ItemUIElementData* data = cells[i]->Data();
        if (!data) continue;
        cells[i]->SetIsBought(progress->ContainCarCustomize(data->Id()));
        data->IsEquip = progress->IsPartEquip(data->Id());
    }
}

void CarCustomizeContext::OnOpenStickerEvt(const std::string& decalId) {
    ::CarUIElement* screen = carUIElement.Get();
    if (!screen) return;
    // Set before the event goes out, so a sticker screen that closes again during that call is
    // still recognised.
    stickerOpen_ = true;
    // Hidden, not closed: closing would hand the garage back to the vehicle shop.
    screen->GetGameObject().SetActive(false);
    OnOpenSticker.Raise(decalId);
}

void CarCustomizeContext::OnStickerClosedEvt() {
    // OnStickerClosed is static and may be raised when this controller did not open the sticker
    // screen; such a call must not bring the car-part screen up.
    if (!stickerOpen_) return;
    stickerOpen_ = false;
    ::CarUIElement* screen = carUIElement.Get();
    if (!screen) return;
    // The screen is made active again before its mode and data are reset. Relisting currentId then
    // picks up ownership and fitting changes made in the meantime, and the camera returns to the
    // customising view.
    screen->GetGameObject().SetActive(true);
    OnLoadDefaultEquip.Raise();
    screen->OnDecalMode();
    ResetDataShop(currentId);
    ShowRoomController::LoadCamera.Raise(ShowRoomController::CameraProfileEnum::VEHICE_CUSTOMIZE);
}

void CarCustomizeContext::OnDestroy() {
    // Keeps later currency updates from calling a destroyed controller.
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &CarCustomizeContext::UpdateCurrency);
}
