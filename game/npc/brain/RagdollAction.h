#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// The ragdoll state: the ragdoll system moves the NPC.
class RagdollAction : public StateAction {
    GT_TYPE(RagdollAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
