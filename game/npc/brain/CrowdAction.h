#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// A crowd member stands grounded in place and plays its group's idles.
class CrowdAction : public StateAction {
    GT_TYPE(CrowdAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
