#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/missions/story/StoryMissionTypes.h"

// One activity a story task waits for; tasks and reports match on ActivityId exactly.
class ActivityData : public engine::Asset {
    GT_TYPE(ActivityData, engine::Asset)
public:
    std::string ActivityId;
};

// The check a reported value must pass: numbers for LESS_THAN / GREATER_THAN, text for EQUAL.
struct ParamCheckData {
    GT_RECORD(ParamCheckData)
public:
    ParamType Type = ParamType::LESS_THAN;
    std::string Data;
};

struct MissionTaskData {
    GT_RECORD(MissionTaskData)
public:
    std::shared_ptr<ActivityData> MainActivity;
    ParamCheckData ParamCheck;
};

// One story mission as authored.
class MissionData : public engine::Asset {
    GT_TYPE(MissionData, engine::Asset)
public:
    bool isNeedAddTrafficScene = false;
    std::string MissionId;
    std::string MissionName;
    std::string Description;
    float MissionTime = 0;
    TypeMission MissionType = TypeMission::Player;
    std::string Img;
    std::string SceneName;
    std::vector<MissionTaskData> Tasks;
};

// Presentation data of an activity; nothing reads it yet.
class ActiveData : public engine::Asset {
    GT_TYPE(ActiveData, engine::Asset)
public:
    std::string actionID;
    std::string actionName;
    TypeActive actionType = TypeActive::COMING_FROM_A_TO_B;

    const std::string& ActiveID() const { return actionID; }
    const std::string& ActiveName() const { return actionName; }
    TypeActive GetTypeActive() const { return actionType; }
};
