#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MissionSystem;
class CharacterControlEntity;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Follow-the-route goal: the player reaches the nodes in order, on foot or driving, with a
// reach distance for each; the last node ends the mission.
class NodeInMissionDestinationManager : public engine::Component {
    GT_TYPE(NodeInMissionDestinationManager, engine::Component)
public:
    engine::Ref<engine::Transform> HUD;
    engine::Ref<engine::GameObject> litterHUD;
    engine::Ref<engine::GameObject> bigHUD;
    engine::Ref<engine::Transform> startPoint;
    float disInteractiveInCar = 6;
    float disInteractiveOutCar = 2;
    bool unloadMissionByUI = false;
    bool dontCallVehicle = false;
    std::vector<engine::Ref<engine::Transform>> listNodeToCome;
    std::vector<engine::Ref<engine::Transform>> listCome;
    engine::Ref<engine::Transform> currentNode;
    int indexNode = 0;
    float distanceInteraction = 0;
    bool flag = false;
    engine::Ref<MissionSystem> _missionSystem;
    engine::Ref<CharacterControlEntity> _characterControlEntity;

    bool onCar() const;
    engine::Transform* currentPoint() const { return currentNode.Get(); }
    int CurrentIndex() const { return indexNode; }

protected:
    void Start() override { StartRoutine(Begin()); }
    void FixedUpdate() override;

private:
    engine::Routine Begin();
};
