#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/missions/side/IMissionForm.h"
#include "game/missions/side/Task.h"

namespace MissionCore {

// One side mission. A record fresh from the builder reads Finish with its tasks Done until the
// service adds it. Trackers and popups share the record and its tasks with the registry.
class MissionForGameplay : public IMissionForm {
public:
    std::optional<std::string> Details;  // null for taxi jobs
    std::optional<std::string> Description;
    std::string Id;
    Status statusMission = Status::Finish;
    std::vector<std::shared_ptr<Task>> tasks;
    // Negative: the service looks for the first active task.
    int currentIndexTask = 0;

    const std::string& GetId() const override { return Id; }
    Status GetStatusMission() const override { return statusMission; }
    void SetStatusMission(Status status) override { statusMission = status; }

    // A copy with copies of its tasks.
    std::shared_ptr<MissionForGameplay> DeepCopy() const;
};

}  // namespace MissionCore
