/*
 * Translates the mission manager's events into mission activity records. Start subscribes to
 * registration, update and failure; each handler picks a progress value, and Send adds the kind
 * that GetID finds in the maps table before passing the record to the tracker.
 */
#include "game/analytics/LogGameEventMission.h"

#include "game/analytics/LogSources.h"
#include "game/missions/side/MissionManager.h"

GT_DEFINE_TYPE(LogGameEventMission::MissionIDMapping, "LogGameEventMission.MissionIDMapping") {
    t.Field("RawMissionID", &LogGameEventMission::MissionIDMapping::RawMissionID)
        .Field("MissionID", &LogGameEventMission::MissionIDMapping::MissionID);
}
GT_DEFINE_TYPE(LogGameEventMission, "LogGameEventMission") {
    t.Field("missionManager", &LogGameEventMission::missionManager).Field("maps", &LogGameEventMission::maps);
}

void LogGameEventMission::Awake() {
    std::vector<std::string> ids;
    // The ids of all entries go into one list, so that a repeat across two entries is caught as
    // well as one within an entry. GetID stops at the first match: an id listed in entries 0 and 2
    // gets the kind of entry 0, and the later listing has no effect.
    for (const MissionIDMapping& m : maps) ids.insert(ids.end(), m.RawMissionID.begin(), m.RawMissionID.end());
    analytics::WarnDuplicateKeys(*this, ids, [](const std::string& id) { return id; }, "maps");
}

void LogGameEventMission::Start() {
    MissionManager* service = analytics::SourceOrWarn(*this, missionManager, "missionManager");
    if (!service) return;
    service->OnRegisterMission.Add(this, &LogGameEventMission::MissionManager_Register);
    service->OnUpdateMission.Add(this, &LogGameEventMission::MissionManager_OnUpdateMission);
    service->OnMissionFailed.Add(this, &LogGameEventMission::MissionManager_OnMissionFailed);
}

void LogGameEventMission::OnDestroy() {
    MissionManager* service = missionManager.Get();
    if (!service) return;
    service->OnRegisterMission.Remove(this, &LogGameEventMission::MissionManager_Register);
    service->OnUpdateMission.Remove(this, &LogGameEventMission::MissionManager_OnUpdateMission);
    service->OnMissionFailed.Remove(this, &LogGameEventMission::MissionManager_OnMissionFailed);
}

Activity_GameEvent_Mission::Id LogGameEventMission::GetID(const std::string& missionId) const {
    for (const MissionIDMapping& m : maps)
        for (const std::string& id : m.RawMissionID)
            if (id == missionId) return m.MissionID;
    return Activity_GameEvent_Mission::KILL_TARGET;
}

void LogGameEventMission::Send(const std::string& missionId, Activity_GameEvent_Mission::Progress progress) const {
    // The values follow the field order of the record, with progressNumb fixed at 0. The raw id
    // travels along, so a mission missing from the table can still be told apart from a real kill
    // mission.
    GameActivityTracker::CallEvent(Activity_GameEvent_Mission{GetID(missionId), missionId, 0, progress});
}

void LogGameEventMission::MissionManager_Register(const std::string& missionId) {
    Send(missionId, Activity_GameEvent_Mission::START);
}

void LogGameEventMission::MissionManager_OnUpdateMission(const std::string& missionId,
                                                         MissionCore::IMissionForm::Status status) {
    // Other status values are ignored here; failure arrives through its own event, so it is
    // reported from there.
    if (status == MissionCore::IMissionForm::Status::Finish) Send(missionId, Activity_GameEvent_Mission::FINISH_SUCCESS);
}

void LogGameEventMission::MissionManager_OnMissionFailed(const std::string& missionId) {
    Send(missionId, Activity_GameEvent_Mission::FINISH_FAIL);
}
