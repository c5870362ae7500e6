#include "game/customisation/CarCustomizeContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/ShowRoomController.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(CarCustomizeContext, "CarCustomizeContext") {
    t.Field("carCustomize", &CarCustomizeContext::carCustomize).Field("TDecalColor", &CarCustomizeContext::TDecalColor);
}

void CarCustomizeContext::Initialize() {
    if (PlainShopScreen* screen = carCustomize.Get()) {
        screen->Initialize();
        screen->OnCloseEvt.AddOnce(this, &CarCustomizeContext::OnShopItemClose);
    }
}

void CarCustomizeContext::OpenCarCustomize(const std::string& id) {
    currentId = id;
    PlainShopScreen* screen = carCustomize.Get();
    if (!screen) return;
    if (engine::Text* t = screen->title.Get()) t->SetText("CUSTOMISE " + id);
    screen->GetGameObject().SetActive(true);
    ShowRoomController::LoadCamera.Raise(ShowRoomController::CameraProfileEnum::VEHICE_CUSTOMIZE);
}

void CarCustomizeContext::CloseCarCustomize() {
    if (PlainShopScreen* screen = carCustomize.Get()) screen->GetGameObject().SetActive(false);
}

void CarCustomizeContext::OnSelectEvt(const std::string& partId) {
    OnSelectUICusomization.Raise(partId);
}

bool CarCustomizeContext::OnItemBought(const std::string& partId, float) {
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    GT_CFAIL_IF_V(!progress || !progress->GetCurrentCar(), false, "no current car; '" << partId << "' is not bought");
    const ShopItemData* offer = parts ? parts->GetShopItemByItemId(partId) : nullptr;
    GT_CFAIL_IF_V(!offer, false, "the car-part library has no offer for '" << partId << "'; nothing is bought");
    // One step on the profile: the price of the offer as listed, debit and part together.
    bool bought = false;
    progress->BuyPartItem(offer->Id, bought);
    if (bought) OnBuyUICustomizatiom.Raise(partId);
    return bought;
}

void CarCustomizeContext::OnEquipEvt(const std::string& partId) {
    ProgressManager* progress = ProgressManager::Instance();
    GT_CFAIL_IF(!progress || !progress->GetCurrentCar(), "no current car; '" << partId << "' is not fitted");
    progress->UpdateCarCustomize(partId);
    OnEquipUICustomizatiom.Raise(partId);
}

void CarCustomizeContext::OnShopItemClose() {
    OnLoadDefaultEquip.Raise();
}

void CarCustomizeContext::OnUpdateDefaultEvt() {
    OnUpdateDefault.Raise();
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr;
    if (!car || !TDecalColor) return;
    for (VehiclePart& part : car->CurrentParts) {
        if (part.type != TDecalColor->Id) continue;
        part.id.clear();
        progress->MarkSaveFlag();
        return;
    }
}
