#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC's stress is high; it then flinches for a second before it runs.
class OnHighStressDecision : public StateDecision {
    GT_TYPE(OnHighStressDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
