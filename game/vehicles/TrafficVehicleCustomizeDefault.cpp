/*
 * Chooses a colour, remembers it in targetColor_ and hands it with the optional texture to a
 * VehicleCustomizePart. Awake does this from the content settings when loadDefault is set, and
 * ChangeColor does it later with a colour from the caller. TargetColor() lets other code read the
 * last choice.
 */
#include "game/vehicles/TrafficVehicleCustomizeDefault.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/vehicles/TrafficVehicleCustomizeColorData.h"
#include "game/vehicles/VehicleCustomizePart.h"

GT_DEFINE_TYPE(TrafficVehicleCustomizeDefault, "TrafficVehicleCustomizeDefault") {
    t.Field("mainColor", &TrafficVehicleCustomizeDefault::mainColor)
        .Field("mainTexture", &TrafficVehicleCustomizeDefault::mainTexture)
        .Field("loadDefault", &TrafficVehicleCustomizeDefault::loadDefault)
        .Field("loadRandomColor", &TrafficVehicleCustomizeDefault::loadRandomColor)
        .Field("colorData", &TrafficVehicleCustomizeDefault::colorData);
}

void TrafficVehicleCustomizeDefault::Awake() {
    if (loadDefault) ApplyCurentCustomize();
}

std::shared_ptr<engine::Texture2D> TrafficVehicleCustomizeDefault::MainTexture() const {
    return mainTexture.empty() ? nullptr : engine::Texture2D::Load(mainTexture);
}

// Searches the children too, and leaves targetColor_ untouched when there is no part to paint.
void TrafficVehicleCustomizeDefault::ApplyCurentCustomize() {
    VehicleCustomizePart* part = GetGameObject().GetComponentInChildren<VehicleCustomizePart>(true);
    if (!part) return;
    targetColor_ = mainColor;
    // mainColor stays in force when there is no colour data or its list is empty.
    if (loadRandomColor && colorData)
        if (std::optional<engine::Color> pick = colorData->PickRandomizeColor()) targetColor_ = *pick;
    part->ApplyCustomize(MainTexture(), targetColor_);
}

void TrafficVehicleCustomizeDefault::ChangeColor(const engine::Color& color) {
    // Stored before the lookup, so TargetColor() reports the new colour even when no part is
    // found.
    targetColor_ = color;
    VehicleCustomizePart* part = GetComponent<VehicleCustomizePart>();
    if (!part) {
        GT_LOG_ERROR("cannot find the customize");
        return;
    }
    part->ApplyCustomize(MainTexture(), targetColor_);
}
