/*
 * Declares the garage stage component and the state other code reads from it. Scene references and
 * item groups come in as fields, while the loaders fill the runtime references, which can be null
 * and are tested before use. Car, character and camera change through the public methods or
 * through the static events that Initialize ties to them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/cinema/VirtualCameraBase.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/items/ItemData.h"
#include "game/vehicles/ItemAssetLoads.h"

class CharacterCustomize;
class CustomizeWeapon;
class VehicleCustomize;

// The garage stage: the preview character and car, shop previews routed to their appliers, and
// the fixed garage cameras switched by priority. Reached only through static events.
class ShowRoomController : public engine::Component {
    GT_TYPE(ShowRoomController, engine::Component)
public:
    // These numbers are written to the frame trace as integers, so renumbering changes its output.
    enum class CameraProfileEnum : int {
        OVERVIEW = 0,
        FOCUS_VEHICLE = 1,
        FOCUS_CHARACTER = 2,
        VEHICE_CUSTOMIZE = 3,
        FOCUS_CHARACTER_WEAPON = 4
    };

    struct CameraProfile {
        GT_RECORD(CameraProfile)
    public:
        CameraProfileEnum profile = CameraProfileEnum::OVERVIEW;
        engine::Ref<engine::VirtualCameraBase> vCam;
    };

    // The stage of the loaded garage, or null.
    static ShowRoomController* Instance();

    engine::Ref<engine::Transform> characterSpawnLocation;
    engine::Ref<engine::Transform> vehicleSpawnLoaction;
    engine::TemplateRef DefaultCharacter;
    // Holds the template of the last car loaded, set by LoadVehicle rather than through the field
    // list.
    engine::TemplateRef DefaultVehicle;
    std::vector<CameraProfile> profiles;
    std::shared_ptr<GroupData> ClothesData;
    std::shared_ptr<GroupData> VehicleData;
    std::shared_ptr<GroupData> WeaponData;
    std::shared_ptr<GroupData> CustomizeVehicleData;
    // Names the part type whose empty slot brings back the stock decal; when null, empty slots are
    // ignored.
    std::shared_ptr<TypeData> typecolordecal;
    engine::Ref<engine::Transform> PointVehicleCustomizeFollow;
    // The base angles that camera moves are measured from, refreshed by UpdateCurrentRotate.
    glm::vec3 CurrentRotate{0};
    glm::vec3 DefaultCameraRotate{0};
    int camPriorityLow = 10;
    // Must stay above camPriorityLow, or the chosen camera does not stand out from the rest.
    int camPriorityHigh = 15;

    // One event for all instances: raising it needs no pointer to the stage, and a subscriber must
    // remove itself.
    static inline engine::Event<CameraProfileEnum> LoadCamera;

    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::GameObject> Vehicle;
    engine::Ref<CharacterCustomize> characterCustomize;
    engine::Ref<CustomizeWeapon> customizeWeapon;
    engine::Ref<VehicleCustomize> vehicleCustomize;
    std::string currentvehicleid;

    engine::Transform* VehicleSpawnLoaction() const { return vehicleSpawnLoaction.Get(); }
    bool Initialized() const { return initialized_; }
    // The profile last switched to (for the frame trace).
    CameraProfileEnum ActiveProfile() const { return active_; }

    void Initialize();
    void LoadCharacter();
    void LoadVehicle(const std::string& vehicleId);
    void SetCustomization(const std::string& itemId);
    void UpdateCustomizeVehicle(const std::string& partId);
    void OnLoadDefaultEquipEvt();
    void SetDefaultVehicleEvt();
    void SetCameraProfile(CameraProfileEnum profile);
    void UpdateCurrentRotate();
    void MoveCameraCustomizeVehicle(bool vertical, float range);

    // Destroys every child of a stage point, each detached first.
    static void ClearChildren(engine::Transform* point);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyStockDecal(const std::string& vehicleId);

    ItemAssetLoads loads_;
    bool initialized_ = false;
    bool warnedNoModel_ = false;
    CameraProfileEnum active_ = CameraProfileEnum::OVERVIEW;
};
