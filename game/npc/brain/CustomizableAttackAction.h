#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/npc/brain/MachineStatusState.h"
#include "game/npc/brain/StateAction.h"

class NPCBrainStateMachine;
namespace engine {
class Transform;
struct RaycastHit;
}

namespace Core::AI::Implementation {

// Officers on foot: run at the assigned enemy while it is outside the attack zone, then cycle
// timed rows of wander, cover behind a police car, and attack. Out of vision distance they halt
// unless the police share vision or the player is inside the hotspot.
class CustomizableAttackAction : public StateAction {
    GT_TYPE(CustomizableAttackAction, StateAction)
public:
    struct MovementProfile {
        GT_RECORD(MovementProfile)
    public:
        float Radius = 0;
        float ResetTime = 0;
        float RotateSpeed = 0;
        float RatioToAttackDistance = 0;
    };
    enum class InternalState : int { Wander = 0, Crouch = 1, Attack = 2 };
    struct ActionData {
        GT_RECORD(ActionData)
    public:
        InternalState State = InternalState::Attack;
        float MinDuration = 0;
        float MaxDuration = 0;
    };

    float distanceToAttack = 0;
    float minAttackInterval = 0;
    float maxAttackInterval = 0;
    float detectionRange = 0;
    float viewAngle = 0;
    float attackError = 0;
    float errorRadius = 2;
    MovementProfile _movementProfile;
    float attackZone = 5;
    uint32_t raycastLayer = ~0u;
    float raycastCheckInterval = 0;
    std::vector<ActionData> _actionData;

    void OnLoaded() override;
    void Execute(IStateMachine& machine, float delta) override;
    virtual void PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker);

    void MoveCloserToPlayer(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, const glm::vec3& dir,
                            float delta);
    void PickActionState(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta);
    void DoAction(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta);
    void Wandering(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta);
    void Crouch(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta);
    void Attack(NPCBrainStateMachine& decisionMaker, MachineStatusState& state, float delta);
    bool SetCrouchPoint(NPCBrainStateMachine& decisionMaker, MachineStatusState& state);
    bool CheckForwardObstacle(NPCBrainStateMachine& decisionMaker, MachineStatusState& state,
                              const glm::vec3& targetPosition);
    void Idle(NPCBrainStateMachine& decisionMaker);

    // A hit on a car: the topmost body above the collider belongs to a vehicle.
    static bool IsVehicleBody(const engine::RaycastHit& hit);

private:
    std::vector<engine::Transform*> cachedCrouchPoints;
};

}  // namespace Core::AI::Implementation
