/*
 * Keeps a local copy of the current mission's tasks for a screen to read. After Awake, raising
 * either event refills the copy, and GetListAvaliableTasks returns what the last successful load
 * left, while GetNameMission asks the service afresh.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/missions/story/Mission.h"

class MissionSystem;

// Feeds the task list screen: the current mission's tasks and name.
class DataTaskUIController : public engine::Component {
    GT_TYPE(DataTaskUIController, engine::Component)
public:
    engine::Ref<MissionSystem> system;
    std::vector<MissionTask> listTaskOfCurrentMission;

    engine::Event<> OnLoadDataTasks;
    engine::Event<> OnSetUpDataTasks;

    void Initialize() { LoadDataTasks(); }
    void LoadDataTasks();
    const std::vector<MissionTask>& GetListAvaliableTasks() const { return listTaskOfCurrentMission; }
    std::string GetNameMission();
    void CleanEvent();

protected:
    void Awake() override;
};
