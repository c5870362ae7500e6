/*
 * Lets callers identify a mission by id and read or change its status without knowing the concrete
 * record.
 */
#pragma once
#include <string>

namespace MissionCore {

class IMissionForm {
public:
    enum class Status : int { Finish = 0, Not_Active = 1, Active = 2 };

    virtual ~IMissionForm() = default;
    virtual const std::string& GetId() const = 0;
    virtual Status GetStatusMission() const = 0;
    virtual void SetStatusMission(Status status) = 0;
};

}  // namespace MissionCore
