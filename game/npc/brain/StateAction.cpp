/*
 * Registers the common base type of the actions, without fields.
 */
#include "game/npc/brain/StateAction.h"

namespace Core::AI {

GT_DEFINE_TYPE(StateAction, "StateAction") {}

}  // namespace Core::AI
