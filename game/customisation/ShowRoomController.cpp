/*
 * Stages a preview character and car and sends a selected item to the component that can show it.
 * Update waits for the player's progress to load, then Initialize subscribes to the static events
 * and fills both stage points. From then on the events drive the work: shop selections go through
 * SetCustomization, car parts through UpdateCustomizeVehicle, and camera requests through
 * SetCameraProfile. LoadVehicle replaces the car and the applier that later part previews use.
 */
#include "game/customisation/ShowRoomController.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/CustomizeWeapon.h"
#include "game/customisation/ShopUIContext.h"
#include "game/customisation/VehicleCustomize.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(ShowRoomController::CameraProfile, "CameraProfile") {
    t.Field("profile", &ShowRoomController::CameraProfile::profile)
        .Field("vCam", &ShowRoomController::CameraProfile::vCam);
}

GT_DEFINE_TYPE(ShowRoomController, "ShowRoomController") {
    t.Field("characterSpawnLocation", &ShowRoomController::characterSpawnLocation)
        .Field("vehicleSpawnLoaction", &ShowRoomController::vehicleSpawnLoaction)
        .Field("DefaultCharacter", &ShowRoomController::DefaultCharacter)
        .Field("profiles", &ShowRoomController::profiles)
        .Field("ClothesData", &ShowRoomController::ClothesData)
        .Field("VehicleData", &ShowRoomController::VehicleData)
        .Field("WeaponData", &ShowRoomController::WeaponData)
        .Field("CustomizeVehicleData", &ShowRoomController::CustomizeVehicleData)
        .Field("typecolordecal", &ShowRoomController::typecolordecal)
        .Field("PointVehicleCustomizeFollow", &ShowRoomController::PointVehicleCustomizeFollow)
        .Field("camPriorityLow", &ShowRoomController::camPriorityLow)
        .Field("camPriorityHigh", &ShowRoomController::camPriorityHigh);
}

namespace {
// A group left unset matches nothing, so its preview is simply off.
bool SameGroup(const ItemData& item, const std::shared_ptr<GroupData>& group) {
    return group && item.GroupId() == group->ID;
}
}  // namespace

ShowRoomController* ShowRoomController::Instance() {
    return engine::SceneSingleton<ShowRoomController>::Instance();
}

void ShowRoomController::ClearChildren(engine::Transform* point) {
    if (!point) return;
    while (point->ChildCount() > 0) {
        engine::Transform* child = point->GetChild(point->ChildCount() - 1);
        // The detach is what lowers ChildCount, so the loop ends no matter when Destroy takes
        // effect.
        child->SetParent(nullptr, false);
        engine::World::Destroy(&child->GetGameObject());
    }
}

void ShowRoomController::Update() {
    if (initialized_) return;
    // Polled each frame because the car to stage comes from the player's progress, which may load
    // after this component exists.
    ProgressManager* progress = ProgressManager::Instance();
    if (progress && progress->IsLoaded()) Initialize();
}

void ShowRoomController::Initialize() {
    if (initialized_) return;
    // Set before the work, so neither Update nor an outside call can subscribe and load twice.
    initialized_ = true;
    ShopUIContext::OnSelectUICusomization.AddOnce(this, &ShowRoomController::SetCustomization);
    CarCustomizeContext::OnSelectUICusomization.AddOnce(this, &ShowRoomController::UpdateCustomizeVehicle);
    CarCustomizeContext::OnLoadDefaultEquip.AddOnce(this, &ShowRoomController::OnLoadDefaultEquipEvt);
    CarCustomizeContext::OnUpdateDefault.AddOnce(this, &ShowRoomController::SetDefaultVehicleEvt);
    LoadCamera.AddOnce(this, &ShowRoomController::SetCameraProfile);
    LoadCharacter();
    ProgressManager* progress = ProgressManager::Instance();
    // Without a current car the id is empty, and LoadVehicle just clears the stage.
    LoadVehicle(progress ? progress->GetCurrentVehicleId().value_or(std::string()) : std::string());
    if (engine::Transform* follow = PointVehicleCustomizeFollow.Get()) DefaultCameraRotate = follow->GetLocalEulerAngles();
}

// The static events live on after the garage is gone, so each AddOnce in Initialize needs its
// matching Remove here.
void ShowRoomController::OnDestroy() {
    ShopUIContext::OnSelectUICusomization.Remove(this, &ShowRoomController::SetCustomization);
    CarCustomizeContext::OnSelectUICusomization.Remove(this, &ShowRoomController::UpdateCustomizeVehicle);
    CarCustomizeContext::OnLoadDefaultEquip.Remove(this, &ShowRoomController::OnLoadDefaultEquipEvt);
    CarCustomizeContext::OnUpdateDefault.Remove(this, &ShowRoomController::SetDefaultVehicleEvt);
    LoadCamera.Remove(this, &ShowRoomController::SetCameraProfile);
}

void ShowRoomController::LoadCharacter() {
    engine::Transform* stage = characterSpawnLocation.Get();
    GT_CFAIL_IF(!stage, "no character stage");
    // Only the first child counts; with one present, DefaultCharacter is not instantiated.
    if (stage->ChildCount() > 0) {
        // A model placed by hand: use its appliers when it has them.
        engine::GameObject& placed = stage->GetChild(0)->GetGameObject();
        character = &placed;
        characterCustomize = placed.GetComponentInChildren<CharacterCustomize>(true);
        customizeWeapon = placed.GetComponentInChildren<CustomizeWeapon>(true);
        if (!characterCustomize || !customizeWeapon)
            GT_CLOG_WARNING("the model on the character stage lacks an outfit or weapon applier; those previews are skipped");
        return;
    }
    engine::GameObject* go = engine::Instantiate(DefaultCharacter, stage);
    GT_CFAIL_IF(!go, "the preview character '" << DefaultCharacter.address << "' does not load");
    go->SetActive(true);
    character = go;
    characterCustomize = go->GetComponentInChildren<CharacterCustomize>(true);
    customizeWeapon = go->GetComponentInChildren<CustomizeWeapon>(true);
}

// Clears the stage, resolves the id to a vehicle item, loads its garage template, then hands the
// new model's VehicleCustomize the same id to put the parts on. A new id that is not a vehicle
// item leaves the stage empty, because clearing comes before the checks.
void ShowRoomController::LoadVehicle(const std::string& vehicleId) {
    if (vehicleId.empty()) {
        ClearChildren(vehicleSpawnLoaction.Get());
        return;
    }
    // Selecting the same id twice in a row keeps the model and its previewed parts.
    if (vehicleId == currentvehicleid) return;
    currentvehicleid = vehicleId;
    ClearChildren(vehicleSpawnLoaction.Get());
    ShopItemManager* shop = ShopItemManager::Instance();
    auto* vehicle = shop ? dynamic_cast<VehicleItemData*>(shop->GetItem(vehicleId)) : nullptr;
    GT_CFAIL_IF(!vehicle, "'" << vehicleId << "' is not a vehicle item");
    engine::TemplateRef tmpl;
    GT_CFAIL_IF(!loads_.LoadTemplate(vehicle->AssetGarage, tmpl),
                "show-room car '" << vehicle->AssetGarage << "' of '" << vehicleId << "' does not load");
    DefaultVehicle = tmpl;
    engine::GameObject* go = engine::Instantiate(tmpl, vehicleSpawnLoaction.Get());
    GT_CFAIL_IF(!go, "show-room car '" << vehicle->AssetGarage << "' does not instantiate");
    Vehicle = go;
    vehicleCustomize = go->GetComponentInChildren<VehicleCustomize>(true);
    GT_CFAIL_IF(!vehicleCustomize, "show-room car '" << vehicle->AssetGarage << "' has no VehicleCustomize");
    vehicleCustomize->Initialize(vehicleId);
}

void ShowRoomController::SetCustomization(const std::string& itemId) {
    ShopItemManager* shop = ShopItemManager::Instance();
    ItemData* item = shop ? shop->GetItem(itemId) : nullptr;
    if (!item) {
        // This id stands for empty hands and is handled only when the shop has no item under it.
        if (itemId == "No_WEAPON" && customizeWeapon) customizeWeapon->SetNoWeapon();
        return;
    }
    if (SameGroup(*item, ClothesData)) {
        if (characterCustomize)
            characterCustomize->UpdateGraphic(itemId);
        else if (!warnedNoModel_)
            GT_CLOG_WARNING("no outfit applier on the stage; clothes previews are skipped");
        // Latches on the first clothes item that finds no applier, so the warning is logged once.
        warnedNoModel_ = warnedNoModel_ || !characterCustomize;
    }
    if (SameGroup(*item, VehicleData)) LoadVehicle(itemId);
    if (SameGroup(*item, WeaponData) && customizeWeapon) customizeWeapon->SpawnWeapon(itemId);
}

void ShowRoomController::UpdateCustomizeVehicle(const std::string& partId) {
    if (vehicleCustomize) vehicleCustomize->UpdateGraphic(partId);
}

// Gives the car its item's default texture with both decal colours fully transparent. Explicit
// colours are passed, not empty optionals, so the colours of an earlier decal are overwritten.
void ShowRoomController::ApplyStockDecal(const std::string& vehicleId) {
    ShopItemManager* shop = ShopItemManager::Instance();
    auto* vehicle = shop ? dynamic_cast<VehicleItemData*>(shop->GetItem(vehicleId)) : nullptr;
    GT_CFAIL_IF(!vehicle, "'" << vehicleId << "' is not a vehicle item");
    std::shared_ptr<engine::Texture2D> texture = loads_.LoadTexture(vehicle->DefaultTexture);
    if (vehicleCustomize)
        vehicleCustomize->UpdateDecal(texture, engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 0));
}

void ShowRoomController::OnLoadDefaultEquipEvt() {
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr;
    GT_CFAIL_IF(!car, "no current car to put back on the stage");
    // Copied first, so the loop does not depend on the profile's list if applying a part changes
    // it.
    const std::vector<VehiclePart> fitted = car->CurrentParts;
    const std::string carId = car->Id;
    for (const VehiclePart& part : fitted) {
        // A part with an id is applied as it is. One without an id matters only for the decal
        // type: a wheel W2 followed by a decal slot with no id puts W2 on, then the stock decal.
        // Other empty slots are left alone.
        if (!part.id.empty()) {
            UpdateCustomizeVehicle(part.id);
        } else if (typecolordecal && part.type == typecolordecal->Id) {
            ApplyStockDecal(carId);
        }
    }
}

// Resets the decal only; wheels and paint stay as previewed.
void ShowRoomController::SetDefaultVehicleEvt() {
    ProgressManager* progress = ProgressManager::Instance();
    CarCustomize* car = nullptr;
    if (progress && progress->TryGetGetCurrentCar(car) && car) ApplyStockDecal(car->Id);
}

void ShowRoomController::SetCameraProfile(CameraProfileEnum profile) {
    active_ = profile;
    // With the default priorities the matching camera gets 15 and the others 10. A profile with no
    // entry leaves them all at 10, so none is raised.
    for (CameraProfile& entry : profiles)
        if (engine::VirtualCameraBase* cam = entry.vCam.Get())
            cam->priority = entry.profile == profile ? camPriorityHigh : camPriorityLow;
    // The character stage is hidden for FOCUS_VEHICLE and VEHICE_CUSTOMIZE.
    const bool showCharacter = profile == CameraProfileEnum::OVERVIEW || profile == CameraProfileEnum::FOCUS_CHARACTER ||
                               profile == CameraProfileEnum::FOCUS_CHARACTER_WEAPON;
    if (engine::Transform* stage = characterSpawnLocation.Get()) stage->GetGameObject().SetActive(showCharacter);
}

// Call this before a new camera move: MoveCameraCustomizeVehicle adds its range to the angles
// saved here, not to the live ones.
void ShowRoomController::UpdateCurrentRotate() {
    if (engine::Transform* follow = PointVehicleCustomizeFollow.Get()) CurrentRotate = follow->GetLocalEulerAngles();
}

void ShowRoomController::MoveCameraCustomizeVehicle(bool vertical, float range) {
    engine::Transform* follow = PointVehicleCustomizeFollow.Get();
    if (!follow) return;
    // The range is measured from CurrentRotate, so repeated calls do not add up: from (10, 30, 0),
    // ranges 5 and then 8 with vertical set give y 35 and then 38.
    follow->SetLocalEulerAngles(CurrentRotate + (vertical ? glm::vec3(0, range, 0) : glm::vec3(range, 0, 0)));
}
