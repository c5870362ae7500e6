#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/npc/brain/SharedArray.h"

namespace Core::AI {
class AIState;
}
class Character;
class GraphicTransformInterpolator;
class NPCBrainStateMachine;
class NPCTrafficDriver;

// The pooled person every streamed pedestrian, traffic driver and mission bot is made from: the
// template's brain, body and skins, re-dressed and re-placed each time the pool hands it out.
class PedestrianAgent : public engine::Component {
    GT_TYPE(PedestrianAgent, engine::Component)
public:
    engine::Ref<engine::Transform> GraphicRoot;
    engine::Ref<GraphicTransformInterpolator> graphicInterpolator;
    int crowdIndex = 0;

    // Argument: the crowd type the agent shows.
    engine::Event<int> OnCrowdEvent;
    engine::Event<const std::string&, float> OnPlayActivityEvent;
    engine::Event<> OnStopActivityEvent;

    Character* GetCharacter();
    NPCBrainStateMachine* BrainState() const { return brainState_.Get(); }
    GraphicTransformInterpolator* Interpolator() const { return graphicInterpolator.Get(); }
    const SharedArray<glm::vec3>& Positions() const { return positions_; }
    int PathIndex() const { return pathIndex_; }
    void SetPathIndex(int value) { pathIndex_ = value; }
    bool OnMissionControlled() const { return onMissionControlled_; }
    void SetOnMissionControlled(bool value) { onMissionControlled_ = value; }
    int MoveIndex() const { return moveIndex_; }
    // Also the brain's patrol index.
    void SetMoveIndex(int value);
    int CrowdActivity() const { return crowdActivity_; }

    // Once per agent, by the pools.
    void Init();
    // For mission bots.
    void Init(std::shared_ptr<Core::AI::AIState> initialState, bool updateWithPedestrianSystem);
    // Revives a pooled agent: visible, armed with nothing, full health, combat and movement reset.
    void ResetState();
    // The movement's stop distance as the template has it: actions that rush set it to 0.
    void RestoreStopDistance();
    void GetPatrolPos(int pathIndex);
    void SetPatrolPositions(SharedArray<glm::vec3> positions) { positions_ = std::move(positions); }
    void SetCrowdAction(int activity) { crowdActivity_ = activity; }
    void CrowdAction() { OnCrowdEvent.Raise(crowdActivity_); }
    void PlayActivity(const std::string& target, float normalizeTime) { OnPlayActivityEvent.Raise(target, normalizeTime); }
    void StopActivity() { OnStopActivityEvent.Raise(); }
    void OnDataDisable();
    void OnUpdateEventCallback(glm::vec3 target);

protected:
    void OnDestroy() override;

private:
    engine::Ref<NPCBrainStateMachine> brainState_;
    engine::Ref<Character> character_;
    engine::Ref<NPCTrafficDriver> trafficDriver_;
    engine::Ref<engine::Transform> cacheTransform_;
    SharedArray<glm::vec3> positions_;
    int moveIndex_ = 0;
    int pathIndex_ = 0;
    int crowdActivity_ = 0;
    bool onMissionControlled_ = false;
    bool subscribedToSystem_ = false;
    float templateStopDist_ = -1;
};
