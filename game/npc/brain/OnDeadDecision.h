#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC's health is gone.
class OnDeadDecision : public StateDecision {
    GT_TYPE(OnDeadDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
