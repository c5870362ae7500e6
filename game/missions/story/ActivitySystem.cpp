/*
 * Passes story progress to the MissionSystem it refers to. Start settles that reference before it
 * initializes the service; from then on OnDestination and LogActivity hand over ActivityLog
 * entries, and the queries read the service's state. Without a service the queries answer with an
 * empty list or false.
 */
#include "game/missions/story/ActivitySystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(ActivitySystem, "ActivitySystem") {
    t.Field("missionSystem", &ActivitySystem::missionSystem);
}

ActivitySystem* ActivitySystem::Instance() {
    return engine::SceneSingleton<ActivitySystem>::Instance();
}

void ActivitySystem::Start() {
    Initialize();
    if (MissionSystem* ms = missionSystem.Get()) ms->Initialize();
}

void ActivitySystem::Initialize() {
    // A reference that is already set wins; the scene is searched only when there is none, so a
    // repeated call keeps the service found before.
    if (!missionSystem)
        if (engine::World* w = engine::World::Current()) missionSystem = w->FindObjectOfType<MissionSystem>();
}

void ActivitySystem::OnDestination(const std::string& taskId, const std::string& paramCheck) {
    MissionSystem* ms = missionSystem.Get();
    if (!ms) {
        GT_CLOG_ERROR("No mission avaliable, let's register new mission");
        return;
    }
    // With no mission running, a reached destination is ignored without a log line.
    if (!ms->GetCurrentMission()) return;
    // Only the current task may be reported here, which keeps the tasks in order; LogActivity
    // passes its entries on without this check.
    if (taskId != ms->currentTaskId) {
        GT_CLOG_ERROR("Please complete the previous tasks.");
        return;
    }
    ms->UpdateCurrentMission({ActivityLog{taskId, paramCheck}});
}

void ActivitySystem::LogActivity(const std::vector<ActivityLog>& logs) {
    if (MissionSystem* ms = missionSystem.Get()) ms->UpdateCurrentMission(logs);
}

std::vector<std::string> ActivitySystem::GetListIdOfAllMissionCompleted() {
    MissionSystem* ms = missionSystem.Get();
    return ms ? ms->GetListIdOfAllMissionCompleted() : std::vector<std::string>{};
}

bool ActivitySystem::IsTutorialDone() const {
    const MissionSystem* ms = missionSystem.Get();
    return ms && ms->TutorialCompleted();
}
