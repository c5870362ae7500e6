// The pre-game routine sits below this library; it offers the daily reward through this.
#include "game/framework/IngameEventHooks.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/MissionTutorialProgress.h"
#include "game/ui/rewards/DailyRewardContext.h"

namespace {

// The track starts once the stored tutorial record says the new-player tutorial is done, also
// in a scene without a tutorial manager (which lets the pre-game routine go on at once).
bool TutorialFinished() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* progress = store ? store->SubMissionTutorialProgress() : nullptr;
    return progress && progress->FinishGameplayTutorial;
}

[[maybe_unused]] const bool kInstalled = [] {
    IngameEventHooks::showDailyReward = [] {
        DailyRewardContext* context = DailyRewardContext::Instance();
        if (context && TutorialFinished()) context->ShowDailyReward();
        return context != nullptr;
    };
    return true;
}();

}  // namespace
