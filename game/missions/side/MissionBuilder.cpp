/*
 * Collects texts and tasks, then copies them into a new mission record under the given id; tasks
 * keep the order they were added in.
 */
#include "game/missions/side/MissionBuilder.h"

namespace MissionCore {

void MissionBuilder::CreateMissionInformation(std::optional<std::string> details,
                                              std::optional<std::string> description) {
    title = std::move(details);
    des = std::move(description);
}

void MissionBuilder::AddTask(const std::string& id, std::shared_ptr<Task> task) {
    if (!task) return;
    task->IdTask = id;
    taskList.push_back(std::move(task));
}

std::shared_ptr<MissionForGameplay> MissionBuilder::Build(const std::string& id) const {
    auto mission = std::make_shared<MissionForGameplay>();
    mission->Details = title;
    mission->Description = des;
    mission->Id = id;
    // Copies pointers, not tasks: two missions built from one builder share the same Task objects.
    mission->tasks = taskList;
    return mission;
}

}  // namespace MissionCore
