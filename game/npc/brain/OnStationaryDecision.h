#pragma once
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The NPC has stood still longer than _stationTime; every ask adds the step to the clock.
class OnStationaryDecision : public StateDecision {
    GT_TYPE(OnStationaryDecision, StateDecision)
public:
    float _stationTime = 0;

    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
