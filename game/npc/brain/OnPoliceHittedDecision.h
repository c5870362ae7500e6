#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// An officer being hit joins the fight; its first hit tells the police who did it.
class OnPoliceHittedDecision : public StateDecision {
    GT_TYPE(OnPoliceHittedDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
