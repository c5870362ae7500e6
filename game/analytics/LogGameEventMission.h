#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/activity/GameActivityTracker.h"
#include "game/missions/side/IMissionForm.h"

class MissionManager;

// Reports side missions: registered, finished and failed, by the kind its table gives each id.
class LogGameEventMission : public engine::Component {
    GT_TYPE(LogGameEventMission, engine::Component)
public:
    struct MissionIDMapping {
        GT_RECORD(MissionIDMapping)
    public:
        std::vector<std::string> RawMissionID;
        Activity_GameEvent_Mission::Id MissionID = Activity_GameEvent_Mission::KILL_TARGET;
    };
    engine::Ref<MissionManager> missionManager;
    std::vector<MissionIDMapping> maps;

    // The kind of the first entry listing the id; a kill mission when none does.
    Activity_GameEvent_Mission::Id GetID(const std::string& missionId) const;

    void MissionManager_Register(const std::string& missionId);
    void MissionManager_OnUpdateMission(const std::string& missionId, MissionCore::IMissionForm::Status status);
    void MissionManager_OnMissionFailed(const std::string& missionId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Send(const std::string& missionId, Activity_GameEvent_Mission::Progress progress) const;
};
