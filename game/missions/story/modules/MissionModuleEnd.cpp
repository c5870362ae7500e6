/*
 * Ends a module's mission by one of two routes: raising the scene manager's end request, which
 * leaves the ending to its listeners, or calling EndMission on the service.
 */
#include "game/missions/story/modules/MissionModuleEnd.h"

#include "engine/core/Log.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/MissionSystem.h"

namespace MissionModuleEnd {

void Complete(MissionSystem& service, bool throughEndRequest) {
    if (throughEndRequest) {
        if (MissionManagerController* manager = MissionManagerController::Instance()) {
            manager->OnEndMission.Raise(true);
            return;
        }
        GT_LOG_WARNING("mission module: no mission manager for the end request; the mission ends here");
    }
    // Also reached when an end request was wanted but no manager exists, so the mission still
    // ends.
    service.EndMission(true, 0, MissionEndType::COMPLETED);
    service.allCompleted = true;
}

void FailForContent(MissionSystem& service, const std::string& why) {
    GT_LOG_ERROR("mission module: " << why << "; the mission ends failed");
    if (service.GetCurrentMission()) service.EndMission(true, 0, MissionEndType::FAILED);
}

}  // namespace MissionModuleEnd
