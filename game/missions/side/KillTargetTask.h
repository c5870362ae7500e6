/*
 * Carries the data for one kill target; Kind and Clone let code holding just a Task recognise it
 * and copy it whole, patrol points included.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/Task.h"

namespace MissionCore {

// Played by the kill-target tracker.
class KillTargetTask : public Task {
public:
    glm::vec3 spawnPosition{0};
    std::vector<glm::vec3> patrolPoints;
    bool isActivePoliceSystem = false;

    TaskKind Kind() const override { return TaskKind::KillTarget; }
    std::shared_ptr<Task> Clone() const override { return std::make_shared<KillTargetTask>(*this); }
};

}  // namespace MissionCore
