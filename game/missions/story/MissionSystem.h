#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/story/Mission.h"

class Character;
namespace engine {
class Transform;
}

// The story mission service: one mission at a time, registered by id, ended by its goal
// components (or by reports against its tasks) after a 1 s delay, with the police off meanwhile.
class MissionSystem : public engine::Component {
    GT_TYPE(MissionSystem, engine::Component)
public:
    static constexpr const char* keyList = "currentListId";

    std::vector<std::shared_ptr<MissionData>> datas;
    std::vector<std::shared_ptr<MissionData>> listAlwaysActiveMissionDatas;

    engine::Ref<Character> _characterPlayer;
    std::vector<MissionTask> listTaskOfCurrentMission;
    bool allCompleted = false;
    std::vector<std::shared_ptr<Mission>> missions;
    std::vector<std::string> listMissionIdCompleted;
    int currentIndex = 0;
    std::map<int, std::shared_ptr<Mission>> missionDict;
    std::map<std::string, int> missionIdDict;
    std::shared_ptr<Mission> currentMission;
    std::string currentMissionId;
    std::string currentTaskId;
    std::string previousMissionId;
    int sumTask = 0;
    int index = 0;
    float missionTime = 0;
    float currentTimeTicker = 0;
    engine::RoutineHandle timeTick;
    engine::RoutineHandle end;

    engine::Event<Mission*> OnRegister;
    engine::Event<MissionEndType> OnCancelMissionScene;
    engine::Event<bool, int, MissionEndType> OnEndMission;
    engine::Event<const std::string&> OnMissionCompleted;
    engine::Event<> OnTutorialCompleted;

    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // closesSceneItself: the caller (the tutorial) raises OnCancelMissionScene itself; otherwise
    // the service raises it after the delayed end. False when nothing was registered.
    bool RegisterMission(const std::string& id, bool closesSceneItself = false);
    void UpdateCurrentMission(const std::vector<ActivityLog>& logs);
    void EndMission(bool v, int c, MissionEndType m);
    void StartTickingTimeOfMission();
    bool CheckMissionCompleted() const { return !currentMission || currentMission->IsMissionComplete; }
    // True once the current mission's own countdown ran out; cleared at registration and end.
    bool TimeIsUp() const { return timeUp_; }

    Mission* TryGetMissionById(const std::string& id) const;
    Mission* GetCurrentMission() const { return currentMission.get(); }
    const std::string& GetIdCurrentTaskOfCurrentMission() const { return currentTaskId; }
    const std::string& GetPreviousMissionId() const { return previousMissionId; }
    const std::vector<std::shared_ptr<Mission>>& GetListMision() const { return missions; }
    const std::vector<MissionTask>& GetListTasks() const { return listTaskOfCurrentMission; }
    const std::vector<std::shared_ptr<MissionData>>& GetAvaliableMissions() const { return datas; }
    void GetInfoCurrentMission();
    std::vector<Mission*> TryGetListMissionByType(TypeMission typeMission) const;
    std::vector<std::shared_ptr<Mission>> TryGetListDefaultMissionsByType(TypeMission typeMission) const;
    std::vector<std::shared_ptr<Mission>> TryGetListDefaultUnlockMissions() const;
    static std::vector<TypeMission> GetListTypeMission() {
        return {TypeMission::Vehicle, TypeMission::Player};
    }
    std::string TryGetNextMissionID(TypeMission typeMission) const;

    engine::Transform* player() const;
    int playerID() const;
    void SetCharacter(Character* character);

    // The filled slots of the finished list, stored under keyList.
    std::vector<std::string> GetListIdOfAllMissionCompleted();
    // The filled slots, without storing.
    std::vector<std::string> CompletedIds() const;

    void StepTutorialCompleted() {
        tutorialCompleted_ = true;
        OnTutorialCompleted.Raise();
    }
    bool TutorialCompleted() const { return tutorialCompleted_; }
    void ResetMission();

    // A scene module that must keep its scene open after the end (a result table) holds the
    // close; the close raised after the delayed end waits until every hold is released.
    void HoldSceneClose() { ++sceneCloseHolds_; }
    void ReleaseSceneClose();

private:
    void LoadCompletedList();
    void SetStatusOfMission(Mission& mission, bool status, MissionEndType endType);
    engine::Routine DelayedEnd(std::shared_ptr<Mission> ended, bool v, int c, MissionEndType m);
    engine::Routine Countdown();
    void CloseScene(MissionEndType m);

    bool initialized_ = false;
    bool timeUp_ = false;
    bool tutorialCompleted_ = false;
    bool closesSceneItself_ = false;
    int sceneCloseHolds_ = 0;
    std::optional<MissionEndType> pendingClose_;
};
