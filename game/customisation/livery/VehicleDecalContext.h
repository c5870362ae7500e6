#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/livery/CarTexturePainter.h"
#include "game/customisation/livery/StickerCustomizeSection.h"

// Owns the sticker screen and the painter and connects them: the car-part screen opens it with
// a decal id (CarCustomizeContext::OnOpenSticker) and gets OnStickerClosed back.
class VehicleDecalContext : public engine::Component {
    GT_TYPE(VehicleDecalContext, engine::Component)
public:
    using CameraProfileEnum = ShowRoomController::CameraProfileEnum;

    engine::Ref<StickerCustomizeSection> shopVehicleDecal;
    engine::Ref<CarTexturePainter> carTexturePainter;
    CameraProfileEnum CurrentCamera = CameraProfileEnum::OVERVIEW;

    StickerCustomizeSection* ShopVehicleDecal() const { return shopVehicleDecal.Get(); }

    void Initialize();
    // False when refused: the current car has no livery name, or the decal is unknown.
    bool OpenVehicleDecal(const std::string& decalId);
    void SetCameraEvt(CameraProfileEnum profile);
    void SetCameraObit(bool active);
    void UpdateCurrency();

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    void OnScreenClosed();
    void AddCurrencyEvt(const std::string& id);
    bool initialized_ = false;
};
