#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/DataOfMission.h"

namespace MissionCore {

// A target-kill mission: one task per target.
class KillTargetData : public DataOfMission {
    GT_TYPE(KillTargetData, DataOfMission)
public:
    struct InfoOfBot {
        GT_RECORD(InfoOfBot)
    public:
        glm::vec3 spawnPoint{0};
        std::vector<glm::vec3> patrolPoints;
        bool ActivePoliceSystem = false;
    };

    std::string MissionDetails;
    std::string MissionDes;
    // Not read by generation: each target carries its own flag.
    bool isActivePoliceSystem = false;
    std::vector<InfoOfBot> infor;

    MissionPtr GenerateMission() override;
};

}  // namespace MissionCore
