/*
 * Holds the authored values of a survival mission; each zone has the same three fields as
 * SurvivalTask: a position, the bots' spawn points and a countdown in seconds.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/DataOfMission.h"

namespace MissionCore {

// A survival mission: one task per stand.
class SurvivalData : public DataOfMission {
    GT_TYPE(SurvivalData, DataOfMission)
public:
    struct InfoOfZone {
        GT_RECORD(InfoOfZone)
    public:
        glm::vec3 spawnPoint{0};
        std::vector<glm::vec3> botsSpawnPoint;
        float countdownTime = 0;
    };

    std::string MissionDetails;
    std::string MissionDes;
    std::vector<InfoOfZone> infor;

    MissionPtr GenerateMission() override;
};

}  // namespace MissionCore
