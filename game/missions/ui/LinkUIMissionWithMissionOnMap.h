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
