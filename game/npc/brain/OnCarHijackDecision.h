#pragma once
#include "game/framework/entity/Entity.h"
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The driver thrown out of its hijacked car has got up, and the NPC has the role asked for.
class OnCarHijackDecision : public StateDecision {
    GT_TYPE(OnCarHijackDecision, StateDecision)
public:
    Entity::EntityRole role = Entity::EntityRole::CIVILIAN;

    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
