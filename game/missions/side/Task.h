#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/missions/side/ITaskOfMission.h"

namespace MissionCore {

// The task kinds a mission can hold; Plain is the base record, which no tracker plays.
enum class TaskKind { Plain, MoveToTarget, KillTarget, Survival, EscortPersonWithVehicle };

// The stored name of a kind ("MissionCore.KillTargetTask"); the fixed table both ways.
std::string_view TaskKindName(TaskKind kind);
// Plain for a name outside the table.
TaskKind TaskKindFromName(std::string_view fullName);
bool IsTaskKindName(std::string_view fullName);

class Task : public ITaskOfMission {
public:
    std::string IdTask;
    Status StatusTask = Status::Done;

    const std::string& GetIdTask() const override { return IdTask; }
    Status GetStatusTask() const override { return StatusTask; }
    void SetStatusTask(Status status) override { StatusTask = status; }

    virtual TaskKind Kind() const { return TaskKind::Plain; }
    virtual std::shared_ptr<Task> Clone() const { return std::make_shared<Task>(*this); }
};

}  // namespace MissionCore
