/*
 * Copies the tutorial's done flag into the profile's progress record and saves it. Start launches
 * a routine that waits for ActivitySystem, takes the mission service from it and subscribes;
 * OnDestroy unsubscribes.
 */
#include "game/missions/story/MissionContext.h"

#include "engine/core/Log.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionSystem.h"

GT_DEFINE_TYPE(MissionContext, "MissionContext") {}

void MissionContext::Start() {
    StartRoutine(Subscribe());
}

engine::Routine MissionContext::Subscribe() {
    // The system may not exist yet when Start runs, so the routine waits for it instead of giving
    // up.
    co_await engine::WaitUntil([] { return ActivitySystem::Instance() != nullptr; });
    ActivitySystem* activity = ActivitySystem::Instance();
    service_ = activity->missionSystem;
    if (MissionSystem* service = service_.Get())
        service->OnTutorialCompleted.AddOnce(this, &MissionContext::OnTutorialCompleted);
}

void MissionContext::OnTutorialCompleted() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    MissionTutorialProgress* progress = store ? store->SubMissionTutorialProgress() : nullptr;
    ActivitySystem* activity = ActivitySystem::Instance();
    // Both the record and the activity system are needed; if either is missing, nothing is changed
    // or saved.
    if (!progress || !activity) {
        GT_CLOG_ERROR("no tutorial-progress record; the end of the tutorial is not stored");
        return;
    }
    // Takes the activity system's answer instead of assuming true, and has to precede Save to be
    // part of what is stored.
    progress->FinishGameplayTutorial = activity->IsTutorialDone();
    store->Save();
}

void MissionContext::OnDestroy() {
    // service_ is still empty if the object goes away while Subscribe is waiting, and then no
    // handler needs removing.
    if (MissionSystem* service = service_.Get())
        service->OnTutorialCompleted.Remove(this, &MissionContext::OnTutorialCompleted);
}
