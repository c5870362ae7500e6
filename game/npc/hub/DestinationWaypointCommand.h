#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/npc/brain/ICommand.h"

// Walk a closed ring of waypoints, one at a time, until a reached waypoint lies within
// SafeDistance of Destination; then walk to Destination.
class DestinationWaypointCommand : public Core::AI::ICommand {
public:
    glm::vec3 Destination{0};
    std::vector<glm::vec3> Waypoints;
    float SafeDistance = 0;
    float Speed = 0;
    bool IsSprint = false;
    int WaypointIndex = 0;
    float BlinkTime = 0;
    glm::vec3 targetPos{0};
    bool aboutReachTarget = false;

    bool IsComplete() const override { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }
    void EndCommand(Core::AI::ICommandSystem& behaviour) override;
    void UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) override;

private:
    bool isComplete_ = false;
};
