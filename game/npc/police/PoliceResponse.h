#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/npc/police/CrimeRating.h"

class IPoliceObjectHandler;
class NPCConfig;
class NPCGraphicData;

// What the police send for one rating.
class PoliceResponse : public engine::Asset {
    GT_TYPE(PoliceResponse, engine::Asset)
public:
    struct PoliceResponseParam {
        int NumberOfPolice = 0;
    };
    struct VehicleResponseParam {
        int NumberOfVehicle = 0;
        int NumberOfPoliceInside = 0;
    };

    CrimeRating Rating = CrimeRating::NONE;

    virtual void Execute(IPoliceObjectHandler& objectHandler, const PoliceResponseParam& param) = 0;
    virtual void Execute(IPoliceObjectHandler& objectHandler, const VehicleResponseParam& param) = 0;
};

// The response's limits, radii and distances; the officer and car waves use the rest.
class LowPoliceResponseData : public PoliceResponse {
    GT_TYPE(LowPoliceResponseData, PoliceResponse)
public:
    std::vector<std::shared_ptr<engine::Asset>> GraphicData;
    int numberOfPolicePed = 0;
    std::shared_ptr<NPCConfig> driverConfig;
    std::vector<std::shared_ptr<NPCConfig>> policeConfigs;
    bool spawnPolicesDirectly = false;
    float maxHP = 100;
    int policeRadius = 0;
    float minDistance = 0;
    float maxDistance = 0;
    float newWaveDelay = 20;
    float maxVisionDistance = 0;
    float maxCullingDistance = 0;
    float hotspotRadius = 0;
    float hotspotTeleportationInterval = 0;
    int maxVehicle = 0;
    int distanceToStopTheVehicle = 0;
    int vehicleRadius = 0;

    int MaxPolice() const { return static_cast<int>(policeConfigs.size()); }
    int MaxPolicePed() const { return numberOfPolicePed; }
    float NewWaveDelay() const { return newWaveDelay; }
    float MaxVisionDistance() const { return maxVisionDistance; }
    float MaxCullingDistance() const { return maxCullingDistance; }
    float HotspotRadius() const { return hotspotRadius; }
    float HotspotTeleportationInterval() const { return hotspotTeleportationInterval; }
    int MaxVehicle() const { return maxVehicle; }

    // The waves arrive with the object pools; until then a response places nobody.
    void Execute(IPoliceObjectHandler& objectHandler, const PoliceResponseParam& param) override;
    void Execute(IPoliceObjectHandler& objectHandler, const VehicleResponseParam& param) override;
};
