#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// Flinches while CurrentTransitionTime runs out, then sprints at 4 along the nearest path.
class FleeAction : public StateAction {
    GT_TYPE(FleeAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
