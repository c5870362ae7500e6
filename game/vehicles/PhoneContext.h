#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/vehicles/CustomizeVehicleBuilder.h"

// The vehicle description as the scene sets it: template, body texture, wheels, one colour.
struct PhoneVehicleInfo {
    GT_RECORD(PhoneVehicleInfo)
public:
    std::string vehicleRef;
    std::string textureRef;
    std::string wheelRef;
    engine::Color decalMainColor = engine::Color::White();

    ICustomizeVehicleBuilder::VehicleInfo ToVehicleInfo() const {
        return {vehicleRef, textureRef, wheelRef, decalMainColor, {}, {}};
    }
};

// The player's own car, called by phone: built once per scene from the profile's current vehicle
// and its fitted parts, kept hidden, and on every call repaired and put in front of the player.
class PhoneContext : public engine::Component {
    GT_TYPE(PhoneContext, engine::Component)
public:
    engine::Ref<engine::GameObject> currentSharedVehicle;
    PhoneVehicleInfo defaultVehicleInfo;
    ICustomizeVehicleBuilder::VehicleInfo debugVehicleInfo;
    // The tutorial manager initialises the feature; until the scene has one, this does.
    bool initializeOnStart = false;

    void Initialize();
    void OnCallVehicle(float range);
    bool UserHasCustomVehicle() const;
    void SpawnVehicleTest() { OnCallVehicle(5); }
    void OnCallTankCallback() {}
    // The description of the profile's car: the default when it has none, or names a vehicle the
    // catalogue or the profile does not hold.
    ICustomizeVehicleBuilder::VehicleInfo BuildVehicleInfo() const;
    bool IsBuilt() const { return built_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BuildSharedVehicle();

    bool initialized_ = false;
    bool built_ = false;
    bool warnedNotBuilt_ = false;
};
