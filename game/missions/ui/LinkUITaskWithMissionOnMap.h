#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TasksUIController;
class MissionActiveOnMapController;

// A done zone of the current map chain refreshes the task list; linked once, to the zone current
// when a chain first is.
class LinkUITaskWithMissionOnMap : public engine::Component {
    GT_TYPE(LinkUITaskWithMissionOnMap, engine::Component)
public:
    engine::Ref<TasksUIController> tasksUIController;
    engine::Ref<MissionActiveOnMapController> missionActiveOnMapController;
    bool missionActiveOnMap = false;

protected:
    void Start() override { missionActiveOnMap = true; }
    void Update() override;
};
