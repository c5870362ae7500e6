#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// Runs the NPC's scripted command for this step.
class CommandAction : public StateAction {
    GT_TYPE(CommandAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
