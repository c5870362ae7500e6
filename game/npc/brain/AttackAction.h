#pragma once
#include "game/npc/brain/MachineStatusState.h"
#include "game/npc/brain/StateAction.h"

class NPCBrainStateMachine;

namespace Core::AI::Implementation {

// An armed NPC fights back at whoever hurt it last: faces it for a second, picks a weapon,
// runs in beyond attack distance, then shoots while shuffling or strikes at intervals.
class AttackAction : public StateAction {
    GT_TYPE(AttackAction, StateAction)
public:
    struct MovementProfile {
        GT_RECORD(MovementProfile)
    public:
        float Radius = 0;
        float ResetTime = 0;
        float RatioToAttackDistance = 0;
    };

    float distanceToAttack = 0;
    float detectionRange = 0;
    float viewAngle = 0;
    float attackError = 0;
    float errorRadius = 2;
    MovementProfile _movementProfile;

    void Execute(IStateMachine& machine, float delta) override;
    virtual void PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker);
};

}  // namespace Core::AI::Implementation
