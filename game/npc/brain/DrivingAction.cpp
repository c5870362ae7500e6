/*
 * Registers an action whose step deliberately changes nothing on the NPC.
 */
#include "game/npc/brain/DrivingAction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(DrivingAction, "DrivingAction") {}

void DrivingAction::Execute(IStateMachine&, float) {}

}  // namespace Core::AI::Implementation
