#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/missions/side/Task.h"

namespace MissionCore {

// Played by the go-to tracker: the route points, reached in order.
class MoveToTargetTask : public Task {
public:
    std::vector<glm::vec3> points;

    TaskKind Kind() const override { return TaskKind::MoveToTarget; }
    std::shared_ptr<Task> Clone() const override { return std::make_shared<MoveToTargetTask>(*this); }
};

}  // namespace MissionCore
