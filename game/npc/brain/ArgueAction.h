#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// The driver pulled out of its car argues, facing whoever pulled it out.
class ArgueAction : public StateAction {
    GT_TYPE(ArgueAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
