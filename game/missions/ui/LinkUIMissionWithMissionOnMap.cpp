/*
 * Passes mission and zone events on to the task list by raising OnRefrest on its controller. The
 * mission link subscribes once in Start, while the zone link tries in Update until the map, its
 * current chain and that chain's zone all exist.
 */
#include "game/missions/ui/LinkUIMissionWithMissionOnMap.h"
#include "game/missions/ui/LinkUITaskWithMissionOnMap.h"

#include "game/missions/story/CheckInsideZoneController.h"
#include "game/missions/story/MissionActiveCotroller.h"
#include "game/missions/story/MissionActiveOnMapController.h"
#include "game/missions/ui/MissionUI.h"
#include "game/missions/ui/MissionUIController.h"
#include "game/missions/ui/TaskUI.h"
#include "game/missions/ui/TasksUIController.h"

GT_DEFINE_TYPE(LinkUIMissionWithMissionOnMap, "LinkUIMissionWithMissionOnMap") {
    t.Field("missionUIController", &LinkUIMissionWithMissionOnMap::missionUIController)
        .Field("tasksUIController", &LinkUIMissionWithMissionOnMap::tasksUIController);
}
GT_DEFINE_TYPE(LinkUITaskWithMissionOnMap, "LinkUITaskWithMissionOnMap") {
    t.Field("tasksUIController", &LinkUITaskWithMissionOnMap::tasksUIController)
        .Field("missionActiveOnMapController", &LinkUITaskWithMissionOnMap::missionActiveOnMapController);
}

void LinkUIMissionWithMissionOnMap::Start() {
    MissionUIController* missions = missionUIController.Get();
    // Both references must be set by now, as nothing tries again later.
    if (!missions || !tasksUIController) return;
    missions->OnActiveMission.Add(this, [this] {
        if (TasksUIController* tasks = tasksUIController.Get()) tasks->OnRefrest.Raise();
    });
}

void LinkUITaskWithMissionOnMap::Update() {
    if (!missionActiveOnMap) return;
    if (!missionActiveOnMapController)
        missionActiveOnMapController = MissionActiveOnMapController::Instance();
    MissionActiveOnMapController* map = missionActiveOnMapController.Get();
    MissionActiveCotroller* chain = map ? map->GetCurrentMissionOnMap() : nullptr;
    CheckInsideZoneController* zone = chain ? chain->GetCurrentTaskOnMap() : nullptr;
    if (!tasksUIController || !zone) return;
    // Clear drops the handlers of other owners too, so a listener that must stay on this zone has
    // to be added afterwards.
    zone->OnTaskDone.Clear();
    zone->OnTaskDone.Add(this, [this] {
        if (TasksUIController* tasks = tasksUIController.Get()) tasks->OnRefrest.Raise();
    });
    // Lowered only after subscribing; the early returns above leave it set, so the next frame
    // tries again.
    missionActiveOnMap = false;
}
