#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// The NPC stands and faces what startled it: no path, the controller halted, turned toward the
// reaction model's last scare.
class StopMovementAction : public StateAction {
    GT_TYPE(StopMovementAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
