#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// The driving state: the car moves the NPC.
class DrivingAction : public StateAction {
    GT_TYPE(DrivingAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
