#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CharacterInteractor;
class MissionSystem;
class PathCarController;
class PlayerCarController;
class VehicleInput;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The follow-the-car mission: the lead car drives its path while the player keeps within
// distanceConditionStop of it; once both have arrived the mission completes. Leaving the car and
// interacting stay locked until 2 s after the end.
class FollowCarMissionController : public engine::Component {
    GT_TYPE(FollowCarMissionController, engine::Component)
public:
    static constexpr float kReleaseDelay = 2;

    engine::Ref<PathCarController> _pathCarController;
    float distanceConditionStop = 25;
    engine::Ref<engine::Transform> finalPoint;
    engine::Ref<engine::GameObject> finalObj;
    engine::Ref<MissionSystem> _missionSystem;
    engine::Ref<engine::Transform> player;
    engine::Ref<CharacterInteractor> characterInteractor;
    engine::Ref<VehicleInput> vehicleInput;
    bool flagInit = false;
    bool isMissionDone = false;

    // Ends the mission at once, without waiting for the arrival.
    void EndMission();
    bool IsLocked() const { return exitLocked_ || interactLocked_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    PlayerCarController* CarControl() const;
    void LockExit();
    engine::Routine Release();
    void Unlock();
    bool exitLocked_ = false;
    bool interactLocked_ = false;
    bool failed_ = false;
};
