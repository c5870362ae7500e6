/*
 * Builds the player's car once, hides it and moves that same object in front of the player
 * whenever the phone event asks. Initialize subscribes to the event, has the car built, then
 * announces whether it can be called. BuildVehicleInfo starts from the scene's default description
 * and overrides it field by field from the current vehicle's catalogue entry and fitted parts. The
 * profile, shop and item managers are looked up at that moment, so they must exist before
 * Initialize runs for the profile's car to be used.
 */
#include "game/vehicles/PhoneContext.h"

#include <algorithm>
#include <cctype>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/vehicles/IngameCarCustomize.h"
#include "game/vehicles/ItemHelpers.h"
#include "game/vehicles/VehicleHealth.h"

GT_DEFINE_TYPE(PhoneVehicleInfo, "PhoneVehicleInfo") {
    t.Field("vehicleRef", &PhoneVehicleInfo::vehicleRef)
        .Field("textureRef", &PhoneVehicleInfo::textureRef)
        .Field("wheelRef", &PhoneVehicleInfo::wheelRef)
        .Field("decalMainColor", &PhoneVehicleInfo::decalMainColor);
}

GT_DEFINE_TYPE(PhoneContext, "PhoneContext") {
    t.Field("defaultVehicleInfo", &PhoneContext::defaultVehicleInfo)
        .Field("initializeOnStart", &PhoneContext::initializeOnStart);
}

namespace {
// A forward vector no longer than this counts as having no direction, which avoids dividing by
// almost zero.
constexpr float kMinLength = 0.00001f;
constexpr float kLift = 3.0f;

// An empty string counts as blank too. Taking unsigned char matters, since isspace is undefined
// for negative char values.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The profile's current vehicle id, empty when none.
std::string CurrentVehicleId() {
    ProgressManager* progress = ProgressManager::Instance();
    return progress ? progress->GetCurrentVehicleId().value_or("") : std::string();
}
}  // namespace

void PhoneContext::Start() {
    if (initializeOnStart) Initialize();
}

void PhoneContext::OnDestroy() {
    // The event belongs to PhoneEvent, not to this object, so a handler left on it could be called
    // after the component is gone.
    PhoneEvent::OnCallVehicle.Remove(this, &PhoneContext::OnCallVehicle);
}

void PhoneContext::Initialize() {
    if (initialized_) return;
    // Set before the work, so a failed build is not tried again by a later call.
    initialized_ = true;
    PhoneEvent::OnCallVehicle.AddOnce(this, &PhoneContext::OnCallVehicle);
    BuildSharedVehicle();
    // A car that could not be built cannot be called.
    PhoneEvent::OnCallVehicleAvailable.Raise(built_ && UserHasCustomVehicle());
}

// Less strict than BuildVehicleInfo, which also needs a VehicleItemData and a car record. An id
// that passes only this test still makes the call available, and the default car comes.
bool PhoneContext::UserHasCustomVehicle() const {
    const std::string id = CurrentVehicleId();
    if (id.empty() || Blank(id)) return false;
    ShopItemManager* shop = ShopItemManager::Instance();
    return shop && shop->GetItem(id) != nullptr;
}

ICustomizeVehicleBuilder::VehicleInfo PhoneContext::BuildVehicleInfo() const {
    ICustomizeVehicleBuilder::VehicleInfo info = defaultVehicleInfo.ToVehicleInfo();
    const std::string id = CurrentVehicleId();
    if (id.empty()) return info;
    ShopItemManager* shop = ShopItemManager::Instance();
    const auto* vehicle = dynamic_cast<const VehicleItemData*>(shop ? shop->GetItem(id) : nullptr);
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr;
    if (!vehicle || !car) {
        GT_CLOG_WARNING("current vehicle '" << id << "' is not a catalogue vehicle with a car record"
                                            << ": the default car is called instead");
        return info;
    }
    info.vehicleRef = vehicle->AssetRef;
    info.textureRef = vehicle->DefaultTexture;
    ItemHelpers* helpers = ItemHelpers::Instance();
    // Null when the slot is empty, the fitted id is empty or there is no ItemHelpers. A non-null
    // result therefore proves helpers is set, which the wheel branch relies on.
    auto part = [&](const char* type) -> const ItemData* {
        VehiclePart* fitted = car->TryGetCurrenPartbyType(type);
        return fitted && helpers && !fitted->id.empty() ? helpers->GetData(fitted->id) : nullptr;
    };
    if (const ItemData* wheel = part("Wheel")) {
        std::string ref;
        if (helpers->GetIngameAssetRef(wheel->ItemId, ref) && !ref.empty()) info.wheelRef = ref;
    }
    if (const ItemData* color = part("Color")) {
        engine::Color parsed;
        if (IngameCarCustomize::TryParseHtmlString(color->ItemName, parsed))
            info.decalMainColor = parsed;
        else
            GT_CLOG_WARNING("colour part '" << color->ItemId << "' names no colour ('" << color->ItemName
                                            << "'): the default colour stays");
    }
    // Runs after the vehicle's default texture was set, so a decal with a texture of its own
    // replaces it. The two extra colours are taken either way, while the main colour is left to
    // the Color part.
    if (const auto* decal = dynamic_cast<const ColorDecalData*>(part("ColorDecalData-1"))) {
        if (!decal->AssetRef.empty()) info.textureRef = decal->AssetRef;
        info.decalSecondaryColor = decal->ColorFirst;
        info.decalTertiaryColor = decal->ColorSecond;
    }
    for (const VehiclePart& p : car->CurrentParts) GT_CLOG_INFO("part " << p.id << " of type " << p.type);
    return info;
}

void PhoneContext::BuildSharedVehicle() {
    ICustomizeVehicleBuilder* builder = ICustomizeVehicleBuilder::Instance();
    GT_CFAIL_IF(!builder, "no vehicle builder in the scene: the phone cannot call a car");
    const ICustomizeVehicleBuilder::VehicleInfo info = BuildVehicleInfo();
    engine::GameObject* vehicle = nullptr;
    // The builder leaves nothing behind when it fails.
    if (!builder->BuildVehicle(info, vehicle) || !vehicle) {
        GT_CLOG_ERROR("the player's car '" << info.vehicleRef << "' could not be built: the phone cannot call it");
        return;
    }
    built_ = true;
    currentSharedVehicle = vehicle;
    // Kept inactive until the first call, which switches it on; later calls find it active and
    // just move it.
    vehicle->SetActive(false);
    debugVehicleInfo = info;
}

void PhoneContext::OnCallVehicle(float range) {
    engine::GameObject* vehicle = currentSharedVehicle.Get();
    if (!vehicle) {
        if (!warnedNotBuilt_) GT_CLOG_WARNING("no car was built: the call does nothing");
        warnedNotBuilt_ = true;
        return;
    }
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return;
    const engine::Transform& who = local->GetTransform();
    if (!vehicle->ActiveSelf()) vehicle->SetActive(true);
    if (VehicleHealth* health = vehicle->GetComponentInChildren<VehicleHealth>(true))
        health->ResetHealth();
    else
        GT_CLOG_WARNING("the called car has no vehicle health");
    glm::vec3 forward = who.Forward();
    const float length = glm::length(forward);
    forward = length > kMinLength ? forward / length : glm::vec3(0);
    engine::Transform& t = vehicle->GetTransform();
    // With the player at (10, 0, 10), forward (0, 0, 1) and a range of 5, the car is put at (10,
    // 3, 15). The lift is along world Y, whatever way the player is tilted. Without a usable
    // forward the car goes straight above the player.
    t.SetPosition(who.GetPosition() + forward * range + glm::vec3(0, kLift, 0));
    // Drops the speed the car had where it was left, which would otherwise carry it away from the
    // new place.
    if (engine::Rigidbody* body = vehicle->GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0));
    // Without a usable forward there is nothing to look along, so the car keeps its old rotation.
    if (length > kMinLength) t.SetRotation(engine::math::LookRotation(forward, who.Up()));
    GT_CLOG_INFO("Spawn vehicle");
}
