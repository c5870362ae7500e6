/*
 * Carries one stand's values to SurvivalTracker::Init, which reads them; Clone copies the whole
 * task, so the copy has its own spawn list.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/Task.h"

namespace MissionCore {

// Played by the survival tracker.
class SurvivalTask : public Task {
public:
    glm::vec3 spawnPoint{0};
    std::vector<glm::vec3> botsSpawnPoint;
    float countdownTime = 0;

    TaskKind Kind() const override { return TaskKind::Survival; }
    std::shared_ptr<Task> Clone() const override { return std::make_shared<SurvivalTask>(*this); }
};

}  // namespace MissionCore
