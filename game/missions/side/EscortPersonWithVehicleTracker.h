#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/side/CreatorMission.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/IMissionForm.h"

class Character;
class NPCCommandBehaviour;
class PedestrianAgent;
class VehicleController;
class VehicleInput;
class VehicleInteractive;

// The taxi job: places the cab and one passenger per fare, waits for the player to take the cab,
// plays each fare (pick-up, timed ride, drop-off), sends the player back to the job centre and
// pays the fares. A watch on every physics step fails the job when the cab is wrecked, a trip's
// time runs out or the player stays away from the cab too long.
class EscortPersonWithVehicleTracker : public engine::Component, public CreatorMission::ITracker {
    GT_TYPE(EscortPersonWithVehicleTracker, engine::Component)
public:
    struct PassengerTripStatus {
        engine::Ref<NPCCommandBehaviour> Behaviour;
        glm::vec3 PickUpPoint{0};
        glm::vec3 DropPoint{0};
        glm::vec3 DestinationPoint{0};
        float Distance = 0;
        float TargetTimer = 0;
        bool IsComplete = false;
    };

    // Where the cab counts as arrived (distances in metres, speeds in m/s): the pick-up test is
    // strict, the drop-off takes 3 m itself.
    static bool AtPickUp(float distance, float speed) { return distance < 3.0f && speed < 1.0f; }
    static bool AtDropOff(float distance, float speed) { return distance <= 3.0f && speed < 2.0f; }
    static bool Stopped(float speed) { return speed < 0.5f; }
    static bool AtReturn(float distance) { return distance < 1.0f; }

    // Boarding that takes longer than this seats the passenger directly.
    static constexpr float kBoardingTimeout = 15;

    engine::TemplateRef _targetHud;
    engine::TemplateRef _targetCanvas;
    engine::TemplateRef _targetTemplate;

    engine::Ref<VehicleInteractive> _targetVehicle;
    engine::Ref<VehicleController> _targetVehicleController;
    engine::Ref<Character> _targetCharacter;
    engine::Ref<VehicleInput> _vehicleInput;

    engine::Event<> OnStartMission;
    engine::Event<> OnWinMission;
    engine::Event<> OnFailMission;
    engine::Event<> OnCompletedStep;
    // Raised as each job's tracker is given its task, before the job starts, so listeners that
    // outlive single jobs (the analytics) can hear every tracker.
    static engine::Event<EscortPersonWithVehicleTracker&>& OnTrackerInit();

    std::vector<PassengerTripStatus> PassengerTripStatusList;
    int currentTrip = -1;  // index into PassengerTripStatusList
    glm::vec3 ReturnPosition{0};
    int _pricePerDistUnit = 0;
    float _timePerDistanceUnit = 0;
    int _distanceUnit = 1;
    float _timeTorReturnMission = 0;
    float _checkSafeDistance = 0;
    int minReward = 0;
    int maxReward = 0;
    int tripIndex = 0;
    int completed = 0;
    bool _waitForPassengerEnter = false;
    bool _waitForPassengerLeave = false;
    float currentReturnTime = 0;
    float currentTimePerTrip = 0;
    bool _timerFlag = false;
    std::vector<engine::Ref<PedestrianAgent>> AgentList;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<engine::GameObject> canvas;
    bool isVehicleDeath = false;
    bool _onInteractTarget = false;
    // Set by the first failure cause; later causes are ignored.
    bool isFailing = false;
    std::string missionId;

    void Init(const MissionCore::TaskPtr& task) override;

    void SetHUD(bool active, const glm::vec3& position);
    bool IsAllTripComplete() const;
    void CaculateMoneys(int& moneyReward, std::vector<int>& moneysUI) const;
    // One fare from a trip's distance, as CaculateMoneys counts it.
    int Fare(float distance) const;
    void AdsCallback(std::function<void()> continuation, int moneyReward);
    void CloseCallback();

    void OnInteractWithInteractiveCallback(int interactive, int interactor);
    void OnSpawnPlayer();
    void Instance_OnUpdateMission(const std::string& id, MissionCore::IMissionForm::Status status);

    void SetCurrentPassengerEnter(int trip);
    void SetPassengerEnterCommand();
    void SetCurrentPassengerExit();
    void UpdateProcess(float step);
    void SetMissionFailed(bool haveUseUI);

    VehicleInteractive* Cab() const { return _targetVehicle.Get(); }
    PedestrianAgent* Passenger(int trip) const;
    const PassengerTripStatus* CurrentTrip() const;
    bool IsBoarding() const { return boarding_; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::Routine SetUp(std::shared_ptr<MissionCore::EscortPersonWithVehicleTask> task);
    engine::Routine JobSequence();
    engine::Routine OnPassengerSequence();
    engine::Routine BoardingWatch(int trip);
    engine::Routine IEndGame();
    engine::Routine IEMissionFailed(bool haveUseUI);
    void SeatDirectly(int trip);
    void FailBoarding();
    void ForceStop(bool stop);
    void LockExit(bool locked);
    float CabSpeed() const;
    glm::vec3 CabPosition() const;
    // Fades through the HUD; without one the action runs at once.
    static void JobFade(std::function<void()> action);
    static void ShowGameplayUI(bool shown);
    void EndAfterFailure();
    void DestroySelf();

    bool boarding_ = false;
    bool ended_ = false;
    bool subscribed_ = false;
};
