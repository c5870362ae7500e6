#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The reaction model is playing a reaction; asking restarts the stationary clock.
class OnReactionDecision : public StateDecision {
    GT_TYPE(OnReactionDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
