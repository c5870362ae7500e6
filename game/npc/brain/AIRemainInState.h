#pragma once
#include "game/npc/brain/AIBaseState.h"

namespace Core::AI {

// The "remain in state" marker: a transition branch aimed at it leaves the current state alone.
class AIRemainInState final : public AIBaseState {
    GT_TYPE(AIRemainInState, AIBaseState)
public:
    // Exact type test: nothing derives from the marker.
    static bool Is(const AIBaseState* state) { return state && &state->GetType() == &StaticType(); }
};

}  // namespace Core::AI
