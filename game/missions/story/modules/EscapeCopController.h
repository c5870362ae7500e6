/*
 * Declares the escape's scene references, its timings and the flags that keep each step from
 * running twice. Start looks up the mission, vehicle and character references, Update watches the
 * route, and StopSequence runs as a routine across many frames.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Character;
class CharacterControlEntity;
class MissionSystem;
class NodeInMissionDestinationManager;
class PlayerCarController;
class VehicleInput;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The escape from the police along the route goal: some route nodes release police groups once
// each; at the out-of-fuel node the car stops, the player gets out and a camera cut shows, and the
// police are cleared.
class EscapeCopController : public engine::Component {
    GT_TYPE(EscapeCopController, engine::Component)
public:
    static constexpr int kGroups = 4;
    // Seconds, waited in this order: stop to exit, exit to cut, and the length of the cut.
    static constexpr float kBeforeExit = 3;
    static constexpr float kBeforeCut = 1.5f;
    static constexpr float kCut = 3;

    engine::Ref<engine::Transform> posPaking;
    engine::Ref<NodeInMissionDestinationManager> _nodeInMissionDestinationManager;
    engine::Ref<engine::Transform> pointOutOfGas;
    // The number links the fields: pointPolice2 releases the officers at posPolice2 and the cars
    // at posCarPolice2, and sets zone2.
    engine::Ref<engine::Transform> pointPolice1, pointPolice2, pointPolice3, pointPolice4;
    std::vector<engine::Ref<engine::Transform>> posPolice1, posPolice2, posPolice3, posPolice4;
    std::vector<engine::Ref<engine::Transform>> posCarPolice1, posCarPolice2, posCarPolice3, posCarPolice4;
    std::vector<engine::Ref<engine::GameObject>> posZonePolice;
    engine::Ref<engine::GameObject> escapeCam;
    engine::Ref<MissionSystem> _missionSystem;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> currentCar;
    engine::Ref<VehicleInput> vehicleInput;
    engine::Ref<CharacterControlEntity> characterControlEntity;
    engine::Ref<Character> character;
    bool flagInit = false;
    bool flag = false;
    bool zone1 = false, zone2 = false, zone3 = false, zone4 = false;

    bool IsStopSequenceDone() const { return stopDone_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A short-lived view of one group. It holds references into the controller, so it must not
    // outlive it.
    struct Group {
        engine::Transform* node;
        const std::vector<engine::Ref<engine::Transform>>& officers;
        const std::vector<engine::Ref<engine::Transform>>& cars;
        bool& released;
    };
    Group GroupAt(int k);
    void Release(const Group& group, int k);
    engine::Routine StopSequence();
    void ClearPolice();
    void ForbidInteraction();
    PlayerCarController* CarControl() const;
    bool Driving() const;
    // True only while this controller holds the car stopped; OnDestroy relies on it to know
    // whether there is a stop to lift.
    bool forceStopped_ = false;
    bool interactionForbidden_ = false;
    bool stopDone_ = false;
};
