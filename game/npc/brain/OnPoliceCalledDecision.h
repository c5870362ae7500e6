#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The police want this officer in the pursuit; it is handed over when they do.
class OnPoliceCalledDecision : public StateDecision {
    GT_TYPE(OnPoliceCalledDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
