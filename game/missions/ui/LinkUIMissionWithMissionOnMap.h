#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionUIController;
class TasksUIController;
class MissionActiveOnMapController;

// Starting a mission from the list refreshes the task list.
class LinkUIMissionWithMissionOnMap : public engine::Component {
    GT_TYPE(LinkUIMissionWithMissionOnMap, engine::Component)
public:
    engine::Ref<MissionUIController> missionUIController;
    engine::Ref<TasksUIController> tasksUIController;

protected:
    void Start() override;
};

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
