#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/npc/police/CrimeRating.h"

class AIAutoDrive;
class IPoliceObjectHandler;
class NPCConfig;
class NPCGraphicData;
class PoliceObjectHandler;
namespace engine {
class Transform;
}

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

    // Run-time scratch lists.
    std::vector<engine::Transform*> cachedSpawnPoints;
    std::vector<std::pair<glm::vec3, float>> cachedCarSpawnPoints;

    // False (logged) when the response cannot send anybody: no skins or no driver config.
    bool Validate() const;
    bool Usable() const;

    // One car that lets out up to four officers, or officers straight around the player.
    void Execute(IPoliceObjectHandler& objectHandler, const PoliceResponseParam& param) override;
    // Up to three cars from one point, one officer each.
    void Execute(IPoliceObjectHandler& objectHandler, const VehicleResponseParam& param) override;
    // Officers on the ground at the positions, one per config, in order.
    void SetupPolice(PoliceObjectHandler& objectHandler, const std::vector<glm::vec3>& targetPositions,
                     const std::vector<std::shared_ptr<NPCConfig>>& polices);
    // Where the next car starts and which way it faces.
    void PlaceCar(glm::vec3& position, glm::vec3& facing);

private:
    AIAutoDrive* SendCar(PoliceObjectHandler& objectHandler, const glm::vec3& position, const glm::vec3& facing);
    void LetOut(PoliceObjectHandler& objectHandler, AIAutoDrive& car, int count);
    const NPCGraphicData* RandomSkin() const;
};

// The height of the ground under (x, z) from a ray cast down from world height 6; 6 when it hits
// nothing.
float PoliceGroundHeight(float x, float z);
