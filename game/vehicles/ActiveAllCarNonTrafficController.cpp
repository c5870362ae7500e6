/*
 * Start launches a routine that waits for the tutorial progress, then for the entity registry, and
 * then initializes the listed seats in one pass. The flag behind IsDone is set whether or not the
 * tutorial was finished, so it tells that the decision was made, not that cars were enabled.
 */
#include "game/vehicles/ActiveAllCarNonTrafficController.h"

#include "engine/core/Log.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(ActiveAllCarNonTrafficController, "ActiveAllCarNonTrafficController") {
    t.Field("listVehicleInteractives", &ActiveAllCarNonTrafficController::listVehicleInteractives);
}

void ActiveAllCarNonTrafficController::Start() {
    StartRoutine(ActivateForTutorial());
}

engine::Routine ActiveAllCarNonTrafficController::ActivateForTutorial() {
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return store && store->SubMissionTutorialProgress();
    });
    // The seats take their ids from the registry.
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    // Looked up again, since the store seen by the first wait may be gone after the second.
    // Without progress no seat is touched.
    const MissionTutorialProgress* progress = AchievementRewardManager::Instance()
                                                  ? AchievementRewardManager::Instance()->SubMissionTutorialProgress()
                                                  : nullptr;
    if (progress && !progress->FinishGameplayTutorial) {
        for (const auto& entry : listVehicleInteractives)
            if (VehicleInteractive* seat = entry.Get()) seat->ForceInit(true);
    }
    done_ = true;
}
