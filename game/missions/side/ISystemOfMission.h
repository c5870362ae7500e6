/*
 * Callers start, finish and fail side missions through this interface and listen to its events
 * without knowing the class behind it. The job centre calls RemoveMission, AddMission and then
 * RegisterMission for one id; the kill tracker later reports back with SetDoneCurrentTask or
 * ResetCurrentMissionStatus. SetInstance publishes the service that Instance hands out.
 */
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/missions/side/MissionForGameplay.h"

namespace MissionCore {

using MissionPtr = std::shared_ptr<MissionForGameplay>;
using TaskPtr = std::shared_ptr<Task>;

// The side-mission service, as every other part reaches it.
class ISystemOfMission {
public:
    virtual ~ISystemOfMission() = default;

    engine::Event<const std::string&> OnRegisterMission;
    engine::Event<const std::string&, IMissionForm::Status> OnUpdateMission;
    engine::Event<const TaskPtr&, int, ITaskOfMission::Status> OnUpdateTask;
    engine::Event<const std::string&> OnNoticeRegister;
    engine::Event<const std::string&> OnMissionFailed;

    virtual bool isLoaded() const = 0;
    // Returned by reference: a caller that keeps the mission across a later change needs its own
    // copy of the pointer.
    virtual const MissionPtr& currentMission() const = 0;
    virtual std::vector<std::string> GetIdMissionsCompleted() = 0;
    virtual bool HasMission(const std::string& missionId) const = 0;
    virtual bool HasAnyMissionActivated() const = 0;
    virtual void AddMission(MissionPtr mission) = 0;
    virtual void NoticeForRegisterMission(const std::string& id) = 0;
    virtual bool RegisterMission(const std::string& missionId) = 0;
    virtual bool TryGetMissionById(const std::string& id, MissionPtr& mission) const = 0;
    virtual int FetchMissions(std::span<MissionPtr> missions) const = 0;
    virtual void SetDoneCurrentTask() = 0;
    virtual void SetMissionFailed() = 0;
    virtual void ResetCurrentMissionStatus() = 0;
    virtual void SetStatusCurrentMission(IMissionForm::Status status) = 0;
    virtual void SetCurrentMissionFailed() = 0;
    virtual void RemoveMission(const std::string& missionId) = 0;
    virtual void QuickSave() = 0;

    // The scene's service; null until it starts.
    static ISystemOfMission* Instance() { return instance_.Get(); }
    static void SetInstance(ISystemOfMission* service) { instance_ = service; }

private:
    // The inline static gives all files that include this header one shared slot, with no
    // definition needed in a .cpp.
    static inline engine::Ref<ISystemOfMission> instance_;
};

}  // namespace MissionCore
