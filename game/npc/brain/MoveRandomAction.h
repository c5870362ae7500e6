#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// Wanders between random points of the path at 1.2.
class MoveRandomAction : public StateAction {
    GT_TYPE(MoveRandomAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
