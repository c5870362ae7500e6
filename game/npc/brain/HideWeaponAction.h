#pragma once
#include "game/npc/brain/StateAction.h"

namespace Core::AI::Implementation {

// Back to bare hands, unless a melee weapon is in hand.
class HideWeaponAction : public StateAction {
    GT_TYPE(HideWeaponAction, StateAction)
public:
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI::Implementation
