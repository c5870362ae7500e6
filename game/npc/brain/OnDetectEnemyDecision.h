#pragma once
#include "game/npc/brain/DetectRequestField.h"
#include "game/npc/brain/StateDecision.h"

namespace Core::AI::Implementation {

// The player is within the detection range (a straight-line test).
class OnDetectEnemyDecision : public StateDecision {
    GT_TYPE(OnDetectEnemyDecision, StateDecision)
public:
    DetectRequestField _characterDetection;

    bool Decide(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation
