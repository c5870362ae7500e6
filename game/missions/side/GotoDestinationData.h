/*
 * Describes a route mission as data, with its texts and the points to reach, and overrides
 * GenerateMission to supply the mission itself.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/DataOfMission.h"

namespace MissionCore {

// A go-to route mission.
class GotoDestinationData : public DataOfMission {
    GT_TYPE(GotoDestinationData, DataOfMission)
public:
    std::string MissionDetails;
    std::string MissionDes;
    std::vector<glm::vec3> pointsToMove;
    int index = 0;

    MissionPtr GenerateMission() override;
};

}  // namespace MissionCore
