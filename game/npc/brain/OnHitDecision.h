#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC is being hit; it flinches half a second and flees from where it was hit.
class OnHitDecision : public StateDecision {
    GT_TYPE(OnHitDecision, StateDecision)
public:
    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
