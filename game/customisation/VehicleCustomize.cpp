/*
 * Dresses a show-room car by turning part ids into paint, wheels and decals. Initialize reads the
 * starting colour and texture from the body material, then LoadCurrentGraphic feeds the saved or
 * default parts to UpdateGraphic, which picks the handler by item type. Paint and decal share
 * maintext, mainColor and the two decal colours, so each change is applied together with what the
 * other left. Both end in MaskToDecalSlot, which rearranges the textures for the body shader.
 */
#include "game/customisation/VehicleCustomize.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/customisation/ShowRoomController.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/vehicles/IngameCarCustomize.h"

GT_DEFINE_TYPE(VehicleCustomize, "VehicleCustomize") {
    t.Field("PosWheels", &VehicleCustomize::PosWheels)
        .Field("ColorType", &VehicleCustomize::ColorType)
        .Field("WheelType", &VehicleCustomize::WheelType)
        .Field("DecalType", &VehicleCustomize::DecalType)
        .Field("bodymesh", &VehicleCustomize::bodymesh)
        .Field("vehicleCustomizePart", &VehicleCustomize::vehicleCustomizePart);
}

namespace {
bool IsType(const ItemData& part, const std::shared_ptr<TypeData>& type) {
    return type && part.TypeId() == type->Id;
}
}  // namespace

void VehicleCustomize::Initialize(const std::string& vehicleId) {
    if (engine::Renderer* body = bodymesh.Get()) {
        // Must come before the parts: UpdateGraphic skips paint while maintext is null.
        if (std::shared_ptr<engine::Material> material = body->GetSharedMaterial()) {
            mainColor = material->GetMainColor();
            maintext = material->GetTexture(engine::ShaderIds::MainTex);
        }
    }
    LoadCurrentGraphic(vehicleId);
}

void VehicleCustomize::LoadCurrentGraphic(const std::string& vehicleId) {
    if (ProgressManager* progress = ProgressManager::Instance()) {
        for (const CarCustomize& car : progress->CurrentProfile().carCustomizes) {
            if (car.Id != vehicleId) continue;
            const std::vector<VehiclePart> fitted = car.CurrentParts;  // an applier may save
            for (const VehiclePart& part : fitted) UpdateGraphic(part.id);
            // A car found in the profile does not fall back to the shop's defaults, even with no
            // parts fitted.
            return;
        }
    }
    ShopItemManager* shop = ShopItemManager::Instance();
    auto* vehicle = shop ? dynamic_cast<VehicleItemData*>(shop->GetItem(vehicleId)) : nullptr;
    GT_CFAIL_IF(!vehicle, "'" << vehicleId << "' is not a vehicle item");
    for (const auto& part : vehicle->DefaultParts)
        if (part) UpdateGraphic(part->ItemId);
    if (engine::Renderer* body = bodymesh.Get()) BodyMaterial = body->GetSharedMaterial();
}

// Looks the part up in the library and acts on its type; an empty or unknown id, or a type that
// matches none of the three, changes nothing.
void VehicleCustomize::UpdateGraphic(const std::string& partId) {
    CarCustomizeItemManager* library = CarCustomizeItemManager::Instance();
    ItemData* part = library && !partId.empty() ? library->GetItem(partId) : nullptr;
    if (!part) return;
    if (IsType(*part, ColorType)) {
        engine::Color color;
        // The item's name is the colour itself: "#FF0000" paints the body red. A name that does
        // not parse leaves the old paint.
        if (!IngameCarCustomize::TryParseHtmlString(part->ItemName, color) || !maintext) return;
        UpdateColor(maintext, color);
    } else if (IsType(*part, WheelType)) {
        engine::TemplateRef wheel;
        GT_CFAIL_IF(!loads_.LoadTemplate(part->AssetRef, wheel), "wheel '" << partId << "' does not load");
        UpdateWheels(wheel);
    } else if (IsType(*part, DecalType)) {
        auto* decal = dynamic_cast<ColorDecalData*>(part);
        GT_CFAIL_IF(!decal, "decal part '" << partId << "' has no decal colours");
        // An empty AssetRef means no texture; the two colours are still passed on.
        maintext = decal->AssetRef.empty() ? nullptr : loads_.LoadTexture(decal->AssetRef);
        UpdateDecal(maintext, decal->ColorFirst, decal->ColorSecond);
    }
}

void VehicleCustomize::UpdateColor(std::shared_ptr<engine::Texture> texture, const engine::Color& color) {
    // Stored as well as applied, so the next decal keeps this paint.
    mainColor = color;
    if (VehicleCustomizePart* part = vehicleCustomizePart.Get())
        part->ApplyCustomize(std::move(texture), mainColor, firstcolor, secondcolor);
    MaskToDecalSlot();
}

void VehicleCustomize::UpdateWheels(const engine::TemplateRef& wheel) {
    for (size_t i = 0; i < PosWheels.size(); ++i) {
        engine::Transform* mount = PosWheels[i].Get();
        GT_CFAIL_IF(!mount, "wheel mount " << i << " is missing");
        ShowRoomController::ClearChildren(mount);
        // Zero local angles make the wheel take its mount's direction, whatever rotation the
        // template carries.
        if (engine::GameObject* w = engine::Instantiate(wheel, mount)) w->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
}

void VehicleCustomize::UpdateDecal(std::shared_ptr<engine::Texture> texture, std::optional<engine::Color> first,
                                   std::optional<engine::Color> second) {
    maintext = std::move(texture);
    // An absent colour keeps the stored one, which the next UpdateColor sends again; a transparent
    // colour replaces it.
    if (first) firstcolor = *first;
    if (second) secondcolor = *second;
    if (VehicleCustomizePart* part = vehicleCustomizePart.Get()) part->ApplyCustomize(maintext, mainColor, first, second);
    MaskToDecalSlot();
}

void VehicleCustomize::MaskToDecalSlot() {
    // The body shader reads the livery mask from _DecalTex over a white base tinted by _Color, so
    // the texture handed over as _MainTex moves there.
    engine::Renderer* body = bodymesh.Get();
    if (!body) return;
    engine::MaterialPropertyBlock block;
    // Starts from the current block, so its other values survive the write back.
    body->GetPropertyBlock(block);
    // The mask must move before white overwrites _MainTex; swapped, both slots would hold white.
    block.SetTexture(engine::ShaderIds::DecalTex, block.GetTexture(engine::ShaderIds::MainTex));
    block.SetTexture(engine::ShaderIds::MainTex, engine::Texture2D::White());
    body->SetPropertyBlock(block);
}
