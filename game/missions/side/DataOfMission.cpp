/*
 * Registers the base of the mission data with its missionId.
 */
#include "game/missions/side/DataOfMission.h"

GT_DEFINE_TYPE(MissionCore::DataOfMission, "DataOfMission") {
    t.Field("missionId", &MissionCore::DataOfMission::missionId);
}
