/*
 * Bakes a car's decal texture once and gives it back when the car goes. Start launches a routine
 * that waits for the item helpers and then calls Bake, which loads the mask, has the shared
 * generator combine it with the colours and applies the result. Failure at any step returns false
 * before the renderers are touched.
 */
#include "game/vehicles/VehicleDecalDefault.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"
#include "game/vehicles/ItemHelpers.h"
#include "game/vehicles/TrafficVehicleCustomizeDefault.h"
#include "game/vehicles/VehicleCustomizePart.h"

GT_DEFINE_TYPE(VehicleDecalDefault, "VehicleDecalDefault") {
    t.Field("decalMask", &VehicleDecalDefault::decalMask)
        .Field("firstColor", &VehicleDecalDefault::firstColor)
        .Field("secondColor", &VehicleDecalDefault::secondColor);
}

void VehicleDecalDefault::Start() {
    // No mask means no decal, so no routine is left waiting.
    if (decalMask.empty()) return;
    StartRoutine(BakeWhenReady());
}

engine::Routine VehicleDecalDefault::BakeWhenReady() {
    co_await engine::WaitUntil([] { return ItemHelpers::Instance() != nullptr; });
    Bake();
}

bool VehicleDecalDefault::Bake() {
    ItemHelpers* helpers = ItemHelpers::Instance();
    CustomizeVehicleTextureGenerator* generator = helpers ? helpers->Generator() : nullptr;
    VehicleCustomizePart* part = GetGameObject().GetComponentInChildren<VehicleCustomizePart>(true);
    if (!generator || !part) return false;
    std::shared_ptr<engine::Texture2D> mask = engine::Texture2D::Load(decalMask);
    if (!mask || mask->IsPlaceholder()) {
        GT_LOG_WARNING(GetGameObject().GetName() << ": decal mask '" << decalMask
                                                 << "' does not load; the plain paint stays");
        return false;
    }
    // Baked on the colour the car was painted with when it was made.
    const TrafficVehicleCustomizeDefault* paint = GetComponent<TrafficVehicleCustomizeDefault>();
    // A car without the paint component is baked on white.
    const engine::Color paintColor = paint ? paint->TargetColor() : engine::Color::White();
    std::shared_ptr<engine::Texture2D> baked =
        generator->CreateTexture(slot_, mask, paintColor, firstColor, secondColor);
    if (!baked) return false;  // logged by the generator
    // Shared ownership keeps the generator alive until OnDestroy can release the slot, even if the
    // helpers go first.
    generator_ = helpers->textureGenerator;
    // The colour is in the texture now.
    part->ApplyCustomize(baked, engine::Color::White());
    return true;
}

// A car that did not finish a bake has no generator_ and nothing to release.
void VehicleDecalDefault::OnDestroy() {
    // Only this car's slot: the other cars keep their decals.
    if (generator_ && slot_ != 0) generator_->RemoveTexture(slot_);
}
