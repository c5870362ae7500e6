/*
 * Gathers a mission's texts and tasks step by step before Build turns them into a record. Build
 * leaves the builder's contents in place, so tasks added later join the earlier ones.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/missions/side/MissionForGameplay.h"

namespace MissionCore {

// Assembles one mission record.
class MissionBuilder {
public:
    void CreateMissionInformation(std::optional<std::string> details, std::optional<std::string> description);
    void AddTask(const std::string& id, std::shared_ptr<Task> task);
    std::shared_ptr<MissionForGameplay> Build(const std::string& id) const;

private:
    std::optional<std::string> title;
    std::optional<std::string> des;
    std::vector<std::shared_ptr<Task>> taskList;
};

}  // namespace MissionCore
