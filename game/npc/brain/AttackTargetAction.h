#pragma once
#include "game/npc/brain/AttackAction.h"

namespace Core::AI::Implementation {

// Fights like AttackAction, at the entity the NPC was assigned rather than its last attacker.
class AttackTargetAction : public AttackAction {
    GT_TYPE(AttackTargetAction, AttackAction)
public:
    AttackTargetAction() { errorRadius = 2; }
    void PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker) override;
};

}  // namespace Core::AI::Implementation
