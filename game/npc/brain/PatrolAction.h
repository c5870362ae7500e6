#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// Walks the path point after point at 1.2, wrapping after the last.
class PatrolAction : public StateAction {
    GT_TYPE(PatrolAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
