#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/missions/story/MissionData.h"

// A reported activity value, copied by value.
struct ActivityLog {
    std::string ActivityId;
    std::string ParamCheck;
};

struct MissionTask {
    std::string ActivityID;
    ParamCheckData CheckParams;
    bool IsTaskComplete = false;
};

// The runtime record of one story mission, built once per scene from its asset.
struct Mission {
    bool isNeedAddTrafficScene = false;
    std::string Id;
    std::string Name;
    std::string Description;
    float missionTime = 0;
    TypeMission MissionType = TypeMission::Player;
    std::string Img;
    std::string SceneName;
    std::vector<MissionTask> Tasks;
    bool IsMissionComplete = false;
    MissionEndType missionEndType = MissionEndType::FAILED;

    void SetStatusMission(bool statusMission) { IsMissionComplete = statusMission; }
    void SetStatusOfEndMission(MissionEndType type) { missionEndType = type; }

    // A task without MainActivity gets an empty id; Registrable() refuses such a mission.
    static std::shared_ptr<Mission> Build(const MissionData& data);
    bool Registrable() const;
};
