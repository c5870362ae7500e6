#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/DataOfMission.h"

namespace MissionCore {

// A taxi job: the fares are drawn from the sample pools at each generation.
class DestinationEscortData : public DataOfMission {
    GT_TYPE(DestinationEscortData, DataOfMission)
public:
    struct PickUpAndSpawn {
        GT_RECORD(PickUpAndSpawn)
    public:
        glm::vec3 PickupPoint{0};
        glm::vec3 SpawnPoint{0};
    };
    struct DropAndDestination {
        GT_RECORD(DropAndDestination)
    public:
        glm::vec3 DropPoint{0};
        glm::vec3 DestinationPoint{0};
    };
    struct EscortInfoData {
        GT_RECORD(EscortInfoData)
    public:
        std::vector<int> RuntimeAvatarIDs;
        std::vector<PickUpAndSpawn> PickUpSpawnPoints;
        std::vector<DropAndDestination> DropAndDestinationPoints;
    };

    EscortInfoData Sample;
    int maxFares = 0;
    int VehicleID = 0;
    glm::vec3 ReturnDestination{0};
    glm::vec3 VehicleSpawnPosition{0};
    float ReturnToVehicleTime = 0;
    float CheckSafeDistance = 0;
    int DistanceUnit = 0;
    int PricePerDistUnit = 0;
    float TimePerDistanceUnit = 0;
    int MinReward = 50;
    int MaxReward = 100;
    // Running number of the task ids, for the whole run.
    int index = 0;

    MissionPtr GenerateMission() override;
};

}  // namespace MissionCore
