/*
 * Turns catalogue references into a finished vehicle in the world and keeps the one builder that
 * callers reach through Instance. A CustomizeVehicleBuilder registers itself in Awake and
 * withdraws in OnDestroy. BuildVehicle loads the templates and texture first, then instantiates,
 * customises and places the object, handing it out only when every step has worked.
 */
#include "game/vehicles/CustomizeVehicleBuilder.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"
#include "game/vehicles/IngameCarCustomize.h"

GT_DEFINE_TYPE(CustomizeVehicleBuilder, "CustomizeVehicleBuilder") {
    t.Field("textureGenerator", &CustomizeVehicleBuilder::textureGenerator);
}

namespace {
struct Current {
    ICustomizeVehicleBuilder* builder = nullptr;
    // A component builder's handle: a destroyed one reads as absent.
    engine::Ref<engine::Component> component;
    bool isComponent = false;
};
Current& TheBuilder() {
    static Current current;
    return current;
}
}  // namespace

ICustomizeVehicleBuilder* ICustomizeVehicleBuilder::Instance() {
    Current& c = TheBuilder();
    // The raw builder pointer dangles once its component is destroyed, so the whole record is
    // dropped. A builder that is not a component has no such check: its owner must call
    // SetInstance(nullptr) before deleting it.
    if (c.isComponent && !c.component) c = {};
    return c.builder;
}

void ICustomizeVehicleBuilder::SetInstance(ICustomizeVehicleBuilder* builder) {
    auto* component = dynamic_cast<engine::Component*>(builder);
    TheBuilder() = {builder, component, component != nullptr};
}

void CustomizeVehicleBuilder::Awake() {
    SetInstance(this);
}

void CustomizeVehicleBuilder::OnDestroy() {
    // Withdraws only its own registration; a builder that took over in the meantime stays.
    if (Instance() == this) SetInstance(nullptr);
}

bool CustomizeVehicleBuilder::BuildVehicle(const VehicleInfo& info, engine::GameObject*& vehicleObject,
                                           std::optional<glm::vec3> position,
                                           std::optional<glm::quat> rotation) {
    vehicleObject = nullptr;
    engine::TemplateRef vehicle, wheel;
    // All three loads come before Instantiate, so a bad reference fails with nothing created.
    GT_CFAIL_IF_V(!loads_.LoadTemplate(info.vehicleRef, vehicle), false,
                  "vehicle template '" << info.vehicleRef << "' does not load");
    std::shared_ptr<engine::Texture2D> texture = loads_.LoadTexture(info.textureRef);
    GT_CFAIL_IF_V(!texture, false, "texture '" << info.textureRef << "' does not load");
    GT_CFAIL_IF_V(!loads_.LoadTemplate(info.wheelRef, wheel), false,
                  "wheel template '" << info.wheelRef << "' does not load");
    engine::GameObject* built = engine::Instantiate(vehicle);
    if (!built) return false;  // logged by Instantiate
    IngameCarCustomize* customize = built->GetComponentInChildren<IngameCarCustomize>(true);
    if (!customize) {
        GT_CLOG_ERROR("template '" << info.vehicleRef << "' has no IngameCarCustomize");
        // Half a vehicle must not stay in the world.
        engine::World::DestroyImmediate(built);
        return false;
    }
    customize->LoadVehicleCustomized(texture, wheel, info.decalMainColor, info.decalSecondaryColor,
                                     info.decalTertiaryColor);
    // Without a position or rotation the instance keeps the one it was instantiated with.
    if (position) built->GetTransform().SetPosition(*position);
    if (rotation) built->GetTransform().SetRotation(*rotation);
    vehicleObject = built;
    return true;
}
