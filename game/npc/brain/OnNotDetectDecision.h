#pragma once
#include "game/npc/brain/DetectRequestField.h"
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The player is not within the detection range, or there is no player.
class OnNotDetectDecision : public StateDecision {
    GT_TYPE(OnNotDetectDecision, StateDecision)
public:
    DetectRequestField _characterDetection;

    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
