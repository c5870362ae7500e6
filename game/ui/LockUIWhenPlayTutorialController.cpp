/*
 * Hides the listed objects during an unfinished tutorial and brings them back on its completion
 * event. Start launches Lock, which waits for the progress store, leaves everything visible if the
 * tutorial is done or can't be completed, and otherwise hides the objects and subscribes ActiveUI.
 * OnDestroy drops that subscription.
 */
#include "game/ui/LockUIWhenPlayTutorialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/profile/AchievementRewardManager.h"

GT_DEFINE_TYPE(LockUIWhenPlayTutorialController, "LockUIWhenPlayTutorialController") {
    t.Field("UIs", &LockUIWhenPlayTutorialController::UIs);
}

namespace {
// Needs both the manager and its tutorial progress, because Lock dereferences the two without
// further checks once this returns true.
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
    // The hook itself may be unset, or may return null; both count as having no completion event.
    engine::Event<>* completed = StoryMissionHooks::tutorialCompleted ? StoryMissionHooks::tutorialCompleted() : nullptr;
    // Nothing could show them again: better a visible button than one hidden for good.
    if (!completed) {
        GT_CLOG_WARNING("no story mission service in the scene: nothing is locked");
        co_return;
    }
    // An unset hook is treated like an absent tutorial, since then the completion event might
    // never come.
    if (!StoryMissionHooks::tutorialPresent || !StoryMissionHooks::tutorialPresent()) {
        GT_CLOG_INFO("no gameplay tutorial to finish: nothing is locked");
        co_return;
    }
    // Entries already invisible, including those under an inactive parent, are skipped and keep
    // their own flag.
    for (const auto& ui : UIs)
        if (engine::GameObject* go = ui.Get(); go && go->ActiveInHierarchy()) go->SetActive(false);
    // Nothing suspends the routine between fetching this event and using it, so the pointer is not
    // carried over a frame.
    completed->Add(this, &LockUIWhenPlayTutorialController::ActiveUI);
}

// Works from the whole list and not from a record of what Lock hid, so an entry that was inactive
// beforehand is switched on too.
void LockUIWhenPlayTutorialController::ActiveUI() {
    for (const auto& ui : UIs)
        if (engine::GameObject* go = ui.Get(); go && !go->ActiveInHierarchy()) go->SetActive(true);
}

void LockUIWhenPlayTutorialController::OnDestroy() {
    // The event is fetched again because the hook or its service may be gone by now.
    if (StoryMissionHooks::tutorialCompleted)
        if (engine::Event<>* completed = StoryMissionHooks::tutorialCompleted())
            completed->Remove(this, &LockUIWhenPlayTutorialController::ActiveUI);
}
