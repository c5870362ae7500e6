#pragma once
#include <string>
#include <vector>

#include "game/framework/util/GenericSingleton.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/MissionRegistry.h"

// The side-mission service of the gameplay scene: owns the registry, moves missions and tasks
// through their statuses, raises the service events and stores the registry under "missions"
// after every change. Each outermost call commits once, so a crash leaves the registry as it was
// between two calls.
class MissionManager : public GenericSingleton<MissionManager>, public MissionCore::ISystemOfMission {
    GT_TYPE(MissionManager, engine::Component)
public:
    using MissionPtr = MissionCore::MissionPtr;
    using TaskPtr = MissionCore::TaskPtr;
    using MissionStatus = MissionCore::IMissionForm::Status;
    using TaskStatus = MissionCore::ITaskOfMission::Status;

    using GenericSingleton<MissionManager>::Instance;

    static inline const std::string key = "missions";

    // Raised after a mission's status update to Finish.
    static engine::Event<> OnMissionCompletedCallback;

    bool isLoaded() const override { return isLoaded_; }
    const MissionPtr& currentMission() const override { return currentMission_; }
    std::vector<std::string> GetIdMissionsCompleted() override;
    bool HasMission(const std::string& missionId) const override;
    bool HasAnyMissionActivated() const override { return currentMission_ != nullptr; }
    void AddMission(MissionPtr mission) override;
    void NoticeForRegisterMission(const std::string& id) override;
    bool RegisterMission(const std::string& missionId) override;
    bool TryGetMissionById(const std::string& id, MissionPtr& mission) const override;
    int FetchMissions(std::span<MissionPtr> missions) const override;
    void SetDoneCurrentTask() override;
    void SetMissionFailed() override;
    void ResetCurrentMissionStatus() override;
    void SetStatusCurrentMission(MissionStatus status) override;
    void SetCurrentMissionFailed() override;
    void RemoveMission(const std::string& missionId) override;
    void QuickSave() override;

    void UpdateStatusMission(const std::string& missionId, MissionStatus status);
    bool IsMissionDone(const MissionCore::MissionForGameplay& mission);
    TaskPtr TryGetTask(int index, const MissionCore::MissionForGameplay& mission) const;
    bool TryGetCurrentTask(MissionCore::MissionForGameplay& mission, int& indexCurrentTask) const;
    void ResetCurrentMission();

    // Reads the stored registry again (the service does this when it starts).
    void Load();
    const MissionCore::MissionRegistry& Registry() const { return missions; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // Marks the outermost service call: the registry is committed once when it ends.
    class CallScope {
    public:
        explicit CallScope(MissionManager& m) : m_(m) { ++m_.callDepth_; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        MissionManager& m_;
    };

    MissionPtr Lookup(const std::string& id) const;
    void UpdateStatusTaskMission(const std::string& missionId, int index, TaskStatus status);
    void UpdateStatusCurrentTaskOfMission(const std::string& missionId, TaskStatus status);
    void Save();
    void Commit();
    // The registry a text holds; false when it does not parse (logged by the caller).
    bool ReadStored(const std::string& text, const char* source, std::string& error);

    MissionCore::MissionRegistry missions;
    MissionPtr currentMission_;
    bool isLoaded_ = false;
    std::vector<std::string> listMissionCompleted;
    int callDepth_ = 0;
    bool dirty_ = false;
};
