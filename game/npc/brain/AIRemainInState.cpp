/*
 * Registers the marker with no fields of its own; its type is all that transitions test.
 */
#include "game/npc/brain/AIRemainInState.h"

namespace Core::AI {

GT_DEFINE_TYPE(AIRemainInState, "AIRemainInState") {}

}  // namespace Core::AI
