/*
 * Lets callers identify a task by id and read or change its status without knowing its concrete
 * kind.
 */
#pragma once
#include <string>

namespace MissionCore {

class ITaskOfMission {
public:
    enum class Status : int { Done = 0, Not_active = 1, Active = 2 };

    virtual ~ITaskOfMission() = default;
    virtual const std::string& GetIdTask() const = 0;
    virtual Status GetStatusTask() const = 0;
    virtual void SetStatusTask(Status status) = 0;
};

}  // namespace MissionCore
