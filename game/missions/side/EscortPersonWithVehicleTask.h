/*
 * Holds the values of a taxi job, which its tracker reads once while setting up.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/Task.h"

namespace MissionCore {

// A taxi job, played by the taxi fare tracker.
class EscortPersonWithVehicleTask : public Task {
public:
    // One fare.
    struct EscortInfo {
        int RuntimeAvatarID = 0;
        // The cab drives from PickupPoint to DropPoint; the passenger is placed at SpawnPoint and
        // walks to DestinationPoint after getting out.
        glm::vec3 PickupPoint{0};
        glm::vec3 SpawnPoint{0};
        glm::vec3 DropPoint{0};
        glm::vec3 DestinationPoint{0};
    };

    glm::vec3 VehicleSpawnPosition{0};
    int VehicleID = 0;
    std::vector<EscortInfo> Info;
    float TimeToReturnVehicle = 0;
    float CheckSafeDistance = 0;
    glm::vec3 ReturnPoint{0};
    int PricePerDistUnit = 0;
    float TimerPerDistanceUnit = 0;
    int DistanceUnit = 0;
    int MinReward = 0;
    int MaxReward = 0;

    TaskKind Kind() const override { return TaskKind::EscortPersonWithVehicle; }
    // Info is copied by value, so changing a clone's fares leaves this task alone.
    std::shared_ptr<Task> Clone() const override { return std::make_shared<EscortPersonWithVehicleTask>(*this); }
};

}  // namespace MissionCore
