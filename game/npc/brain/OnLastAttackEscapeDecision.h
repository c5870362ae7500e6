#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC got more than escapeDistance away from a living attacker: it rejoins the nearest path calm.
class OnLastAttackEscapeDecision : public StateDecision {
    GT_TYPE(OnLastAttackEscapeDecision, StateDecision)
public:
    float escapeDistance = 0;

    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
