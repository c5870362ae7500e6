#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC lies as a ragdoll (standing, with Mirror); false without a ragdoll avatar.
class OnRagdollDecision : public StateDecision {
    GT_TYPE(OnRagdollDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
