#include "game/ui/LockUIWhenPlayTutorialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/ActivitySystem.h"
#include "game/framework/profile/AchievementRewardManager.h"

GT_DEFINE_TYPE(LockUIWhenPlayTutorialController, "LockUIWhenPlayTutorialController") {
    t.Field("UIs", &LockUIWhenPlayTutorialController::UIs);
}

namespace {
bool TutorialStoreReady() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    return store && store->SubMissionTutorialProgress();
}
}  // namespace

void LockUIWhenPlayTutorialController::Start() {
    StartRoutine(Lock());
}

engine::Routine LockUIWhenPlayTutorialController::Lock() {
    co_await engine::WaitUntil(TutorialStoreReady);
    if (AchievementRewardManager::Instance()->SubMissionTutorialProgress()->FinishGameplayTutorial) {
        co_await engine::WaitForFrame();
        co_return;
    }
    ActivitySystem* activity = ActivitySystem::Instance();
    MissionSystem* missions = activity ? activity->missionSystem.Get() : nullptr;
    // Nothing could show them again: better a visible button than one hidden for good.
    if (!missions) {
        GT_CLOG_WARNING("no story mission service in the scene: nothing is locked");
        co_return;
    }
    for (const auto& ui : UIs)
        if (engine::GameObject* go = ui.Get(); go && go->ActiveInHierarchy()) go->SetActive(false);
    missions->OnTutorialCompleted.Add(this, &LockUIWhenPlayTutorialController::ActiveUI);
}

void LockUIWhenPlayTutorialController::ActiveUI() {
    for (const auto& ui : UIs)
        if (engine::GameObject* go = ui.Get(); go && !go->ActiveInHierarchy()) go->SetActive(true);
}

void LockUIWhenPlayTutorialController::OnDestroy() {
    if (ActivitySystem* activity = ActivitySystem::Instance())
        if (MissionSystem* missions = activity->missionSystem.Get())
            missions->OnTutorialCompleted.Remove(this, &LockUIWhenPlayTutorialController::ActiveUI);
}
