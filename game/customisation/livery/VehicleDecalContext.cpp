/*
 * Connects the car-part screen, the sticker screen and the texture painter. Initialize subscribes
 * to the open request and currency updates, then routes the screen's move, scale, rotate, save and
 * reset events straight to the painter and its camera and close events to this class.
 * OpenVehicleDecal checks the current car, opens the screen and hands the decal's picture to the
 * painter. CurrentCamera remembers the last fixed angle so that leaving orbit can return to it.
 */
#include "game/customisation/livery/VehicleDecalContext.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(VehicleDecalContext, "VehicleDecalContext") {
    t.Field("shopVehicleDecal", &VehicleDecalContext::shopVehicleDecal)
        .Field("carTexturePainter", &VehicleDecalContext::carTexturePainter);
}

void VehicleDecalContext::Initialize() {
    if (initialized_) return;
    // Set before the wiring, so a run that stops at the missing screen below is not tried again by
    // a later call.
    initialized_ = true;
    CarCustomizeContext::OnOpenSticker.AddOnce(this, &VehicleDecalContext::OpenVehicleDecal);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.AddOnce(this, &VehicleDecalContext::UpdateCurrency);
    CarTexturePainter* painter = carTexturePainter.Get();
    if (painter) painter->SetEnabled(false);  // idle until the screen opens
    StickerCustomizeSection* screen = shopVehicleDecal.Get();
    GT_CFAIL_IF(!screen, "no sticker screen");
    screen->Initialize();
    // The painter is optional here: without it the screen still gets its camera, close and
    // currency handlers.
    if (painter) {
        screen->OnMoveSticker.Add(painter, &CarTexturePainter::MoveBrush);
        screen->OnScaleStickerUp.Add(painter, &CarTexturePainter::ChangeSheerXY);
        screen->OnRotateSticker.Add(painter, &CarTexturePainter::RotateBrush);
        screen->OnSaveBtnClickedEvt.Add(painter, [painter] { painter->Save(); });
        screen->OnResetBtnClickedEvt.Add(painter, [painter] { painter->ResetTexture(); });
        screen->OnOpenEvt.Add(painter, [painter] {
            painter->SetEnabled(true);
            painter->SetAcvite(true);
        });
    }
    screen->OnCloseEvt.Add(this, &VehicleDecalContext::OnScreenClosed);
    screen->OnSetCamera.Add(this, &VehicleDecalContext::SetCameraEvt);
    screen->OnObitEvt.Add(this, &VehicleDecalContext::SetCameraObit);
    screen->OnAddCurrency.Add(this, &VehicleDecalContext::AddCurrencyEvt);
    // Show the balance at once; later changes arrive through OnUpdateCurrency.
    UpdateCurrency();
}

bool VehicleDecalContext::OpenVehicleDecal(const std::string& decalId) {
    // The request may come before Start has run, so make sure the screen is wired; a repeated call
    // returns at once.
    Initialize();
    StickerCustomizeSection* screen = shopVehicleDecal.Get();
    CarTexturePainter* painter = carTexturePainter.Get();
    GT_CFAIL_IF_V(!screen || !painter, false, "the sticker screen or its painter is missing");
    ProgressManager* progress = ProgressManager::Instance();
    const std::string carId = progress ? progress->GetCurrentVehicleId().value_or(std::string()) : std::string();
    // This check stands before Open, so a car without a livery name never brings up the screen.
    GT_CFAIL_IF_V(!LiveryFile::IsKnownCar(carId), false,
                  "the current car '" << carId << "' is not a shop vehicle; the sticker screen stays closed");
    // Unless orbit is on, Open can raise OnSetCamera, which resets the painter's cursor position
    // before the new decal is set below.
    screen->Open();
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    ItemData* decal = parts ? parts->GetItem(decalId) : nullptr;
    GT_CFAIL_IF_V(!decal, false, "no decal '" << decalId << "' in the car-part library; the sticker is unchanged");
    GT_CFAIL_IF_V(decal->IconRef.empty(), false, "decal '" << decalId << "' has no sticker picture");
    std::shared_ptr<engine::Texture2D> icon = engine::Texture2D::Load(decal->IconRef);
    GT_CFAIL_IF_V(!icon || icon->IsPlaceholder(), false, "decal '" << decalId << "' picture did not load");
    painter->SetDecal(icon);
    painter->LoadBaseMaterial();
    return true;
}

void VehicleDecalContext::SetCameraEvt(CameraProfileEnum profile) {
    // The aim belongs to the old view, so it is reset before the camera changes.
    if (CarTexturePainter* painter = carTexturePainter.Get()) painter->ResetCursorPosition();
    if (!ShowRoomController::LoadCamera.Empty()) ShowRoomController::LoadCamera.Raise(profile);
    // Remembered even when nobody listens to LoadCamera, so a later return from orbit uses the
    // latest choice.
    CurrentCamera = profile;
}

void VehicleDecalContext::SetCameraObit(bool active) {
    if (ShowRoomController::LoadCamera.Empty()) return;
    // Orbit does not write CurrentCamera: with OVERVIEW chosen, switching orbit on loads
    // VEHICE_CUSTOMIZE and switching it off loads OVERVIEW again.
    ShowRoomController::LoadCamera.Raise(active ? CameraProfileEnum::VEHICE_CUSTOMIZE : CurrentCamera);
}

void VehicleDecalContext::UpdateCurrency() {
    ProgressManager* progress = ProgressManager::Instance();
    const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency("COIN_TYPE") : nullptr;
    // A missing profile manager or coin entry shows as 0.
    if (StickerCustomizeSection* screen = shopVehicleDecal.Get()) screen->CoinUI.ShowCount(coins ? coins->Ammount : 0.0f);
}

void VehicleDecalContext::AddCurrencyEvt(const std::string& id) {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCurrency(id, 500);
}

void VehicleDecalContext::OnScreenClosed() {
    if (CarTexturePainter* painter = carTexturePainter.Get()) {
        // The painter goes back to the idle state Initialize left it in, before the car's parts
        // are restored.
        painter->SetAcvite(false);
        painter->SetEnabled(false);
    }
    // Back on the car-part screen the car shows its fitted parts again.
    CarCustomizeContext::OnLoadDefaultEquip.Raise();
    CarCustomizeContext::OnStickerClosed.Raise();
}

void VehicleDecalContext::OnDestroy() {
    // The progress manager is a separate object and would otherwise keep a handler to this
    // destroyed component.
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &VehicleDecalContext::UpdateCurrency);
}
